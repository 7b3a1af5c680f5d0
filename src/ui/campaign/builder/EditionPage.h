#pragma once

#include "html/FieldMergeTag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The content panel's editor page: the page resource with its placeholders filled.
// Every value is written into the page as a JSON literal (texts and captions included),
// so that no caption or setting can end a script string or the script itself.
namespace EditionPage {

struct Inputs
{
    // The folder the editor archive is unpacked into, ending with "/".
    QString supportFolder;
    // The folder of the page's images.
    QString imagesFolder;
    bool modeling = false;
    // The e-mail field first (fieldsFor).
    QList<FieldMergeTag> fields;
};

// The e-mail field, then, outside modelling, the recipient fields (ID and caption) in
// their order.
QList<FieldMergeTag> fieldsFor(bool modeling, const QList<std::pair<QString, QString>>& recipientFields);

// The fields' captions, in their order (what the merge-tag fields of the panels offer).
QStringList captions(const QList<FieldMergeTag>& fields);

// "datatags[n]=[n,id,caption,length];" for each field (the e-mail field as written).
QString dataTagStatements(const QList<FieldMergeTag>& fields);
// "tags[n]=[n,caption,caption];" for each field (the e-mail field as written).
QString tagStatements(const QList<FieldMergeTag>& fields);
// 15 plus the widest caption in text style 240, cut to whole points.
int fieldListWidth(const QList<FieldMergeTag>& fields);

// The text as a script literal that is also safe inside an HTML script element.
QString jsonLiteral(const QString& text);

// The page resource's text; empty when it cannot be read.
QString pageTemplate();
// The page text with every placeholder replaced.
QString fill(QString page, const Inputs& inputs);

} // namespace EditionPage
