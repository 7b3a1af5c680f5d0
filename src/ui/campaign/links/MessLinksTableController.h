#pragma once

#include "MessageLinksModel.h"
#include "ui/widgets/QV_SlaveTableView.h"

#include <QSet>

class QMenu;

// The table of the links of one content (HTML or text) of a send on the links page: one
// row per link and five columns (tracking box, kind with its settings button, name or
// category, address, test result), all painted by one delegate. Clicks on the box, the
// kind and the settings button, and the end of a name or address edit, reach the links
// model; the page hears of kind changes, settings requests and the selection through
// the signals. While masked (read-only) the cells take no action.
class MessLinksTableController : public QV_SlaveTableView
{
    Q_OBJECT

public:
    // Column identifiers.
    static inline const QString CheckColumn = QStringLiteral("1");
    static inline const QString KindColumn = QStringLiteral("2");
    static inline const QString NameColumn = QStringLiteral("3");
    static inline const QString AddressColumn = QStringLiteral("4");
    static inline const QString TestColumn = QStringLiteral("5");

    MessLinksTableController(MessageLinksModel* links, MessageLinksModel::Content content, QWidget* parent = nullptr);

    MessageLinksModel* links() const { return m_links; }
    MessageLinksModel::Content content() const { return m_content; }
    bool isMasked() const { return m_masked; }
    void setMasked(bool masked);
    // The row of the selected link; -1 for none.
    int selectedRow() const;
    // Rows whose test runs.
    bool isSearching(int row) const { return m_searching.contains(m_links->link(m_content, row)); }

    // What a click on the row's controls does (tests and the interface driver use them).
    void toggleTracking(int row);
    void chooseKind(int row, int kind);
    void askSettings(int row);
    // The area of the row's settings button, in the viewport; empty when it has none.
    QRect settingsButtonRect(int row) const;
    // The kind menu of a row, open after a click on its kind.
    QMenu* kindMenu() const { return m_kindMenu; }

    // Whether the kind shows a settings button.
    static bool hasSettings(int kind);
    // The kinds the menu offers, in order (18 shows as 19).
    static QList<int> offeredKinds();

    // Header requests: order the rows by the column.
    void orderAscendantColumn(int column) override;
    void orderDescendantColumn(int column) override;

public slots:
    void reload();

signals:
    // The user picked a kind for the row (the page stores it).
    void kindChosen(int row, int kind);
    void settingsRequested(int row);
    void addressEditEnded(int row, bool valid);
    void selectedLinkChanged(int row);

private:
    friend class LinkCellDelegate;
    void openKindMenu(int row, const QRect& cell);
    void testStarted(int content, int row);
    void testEnded(int content, int row);

    MessageLinksModel* m_links;
    MessageLinksModel::Content m_content;
    bool m_masked = false;
    QSet<const Link*> m_searching;
    QMenu* m_kindMenu = nullptr;
};
