#pragma once

#include "ListsListTableModel.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct GridMovePlan;

// Moves contacts between the include and the exclude grid of a contacts screen (an
// analysis's rejected contacts, contacts put back in the list), one move at a time: a
// move asked for while one runs waits for it and follows it. A big move is worked out
// on a worker (GridMovePlan) over shared copies of both grids' rows, and each grid then
// takes its new rows in one change on the main thread; a grid whose rows changed
// meanwhile has the move worked out again from its new rows. A small one is made at once.
class ContactsGridMove : public QObject
{
    Q_OBJECT

public:
    using Contacts = ListsListTableModel::Contacts;
    // Told on the main thread once both grids show the move, with the contacts that moved.
    using Done = std::function<void(const Contacts& moved)>;

    // Moves over fewer rows than this (both grids' rows and the contacts together) are
    // made at once, on the main thread.
    static constexpr qsizetype kRowsMovedAtOnce = 20'000;

    ContactsGridMove(ListsListTableModel* include, ListsListTableModel* exclude, QObject* parent = nullptr);
    ~ContactsGridMove() override;

    // The contacts of `from` (either grid) go to the other grid.
    void move(ListsListTableModel* from, const Contacts& contacts, Done done = {});
    bool isMoving() const { return m_running; }
    // The grids' rows with the moves running and waiting when the list is left, which no
    // longer reach the grids (their `done` is not told): `make` works them out, on any
    // thread (the save's), never on the main one.
    struct Left
    {
        ListsListTableModel::MoveRows include;
        ListsListTableModel::MoveRows exclude;
        // Each move's contacts, and whether they leave the include grid.
        QList<std::pair<bool, Contacts>> moves;
        // Makes the moves over `include` and `exclude`, in their order.
        void make();
    };
    // Drops the moves from the grids and hands them over. A worker may still read the
    // contacts: the grids write no "Index" into them any more.
    Left leave();

signals:
    // A move began, or the last one waiting ended; while moving, the contacts' values are
    // read on a worker and must not be edited.
    void movingChanged(bool moving);

private:
    struct Request
    {
        ListsListTableModel* from = nullptr;
        Contacts contacts;
        Done done;
    };
    ListsListTableModel* otherGrid(ListsListTableModel* grid) const
    {
        return grid == m_include ? m_exclude : m_include;
    }
    void startNext();
    void end();
    void makeAtOnce(Request request);
    void work(Request request);
    // Both grids take the plan's rows; false when either changed since it was worked out.
    bool take(const Request& request, GridMovePlan& plan, quint64 fromGeneration, quint64 toGeneration);
    // While a worker reads the contacts' values, no "Index" is written into them.
    void holdIndexes(bool hold);
    void settleAndHoldIndexes();

    // Siblings of the mover under the screen, which may go first.
    QPointer<ListsListTableModel> m_include;
    QPointer<ListsListTableModel> m_exclude;
    QList<Request> m_waiting;
    // The move on the worker; its answer is taken only with the token it was sent with.
    std::optional<Request> m_current;
    quint64 m_token = 0;
    bool m_running = false;
    bool m_holding = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
