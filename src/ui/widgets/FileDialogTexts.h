#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// Qt's file dialog writes sizes and dates in the system's language whatever the
// interface speaks (its model reads the system locale, not the default one). This proxy
// gives the dialog's Size and Date Modified columns the interface's forms: the
// language's size units and separators, and the one date-time form of every screen.
class FileDialogTexts : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit FileDialogTexts(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Puts the proxy between the dialog and its file system model (the dialog must be a
    // widget dialog, not the desktop's own).
    static void installOn(QFileDialog* dialog);

    // A size as the dialog shows it, in the interface's language ("2.0 kB", "2,0 ko").
    static QString sizeText(qint64 bytes);
};
