#pragma once

#include <QTableView>

class ReactiveTableView;

class ReactiveTableViewDelegate
{
public:
    virtual ~ReactiveTableViewDelegate() = default;
    virtual void tableViewDidBecomeFirstResponder(ReactiveTableView* table) = 0;
    virtual void tableViewDidResignFirstResponder(ReactiveTableView* table) = 0;
};

// A plain table that tells its delegate (not owned) when it gains or loses the keyboard
// focus. unselectAll may be called from any thread: it runs on the GUI thread.
class ReactiveTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ReactiveTableView(QWidget* parent = nullptr);

    ReactiveTableViewDelegate* reactiveDelegate() const { return m_reactiveDelegate; }
    void setReactiveDelegate(ReactiveTableViewDelegate* delegate) { m_reactiveDelegate = delegate; }

    void unselectAll();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ReactiveTableViewDelegate* m_reactiveDelegate = nullptr;
};
