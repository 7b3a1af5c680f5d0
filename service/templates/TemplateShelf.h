#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// The templates the stand-in service ships (resources under service/templates/
// catalogue): their catalogue entries, and their archives and pictures, made once when
// the service opens.
class TemplateShelf
{
public:
    struct Item
    {
        QString id;
        QJsonObject entry;
        QByteArray archive;
        QByteArray snapshot;
        QByteArray screenshot;
    };

    // Builds every archive; none (with the reason) when a resource is missing.
    static std::unique_ptr<TemplateShelf> build(QString* error);

    const QList<Item>& items() const { return m_items; }
    const Item* item(const QString& id) const;

    // The catalogue document, every address below `base` ("http://host:port/").
    QByteArray catalogueXML(const QString& base) const;

private:
    TemplateShelf() = default;
    QList<Item> m_items;
};
