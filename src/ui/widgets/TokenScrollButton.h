#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TextField.h"
#include "ui/widgets/ScrollButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QScrollArea;
class TokenScrollButton;

// A token of a token list: its key (compared by value) and the title on its chip.
struct Token
{
    QVariant key;
    QString title;
    bool operator==(const Token& other) const;
};

class TokenScrollButtonDelegate
{
public:
    virtual ~TokenScrollButtonDelegate() = default;
    // The user changed the selection (menu or close button).
    virtual void selectionDidChange(const QList<Token>& selectedTokens) = 0;
};

// The container of the chips: y grows downwards, rows stack from the top.
class TokenCollectionView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// One chip: the token's title in text style 230 in a 1-point rounded frame, with a close
// button that removes the token from its list field.
class TokenItem : public QWidget
{
    Q_OBJECT

public:
    TokenItem(const QRect& frame, const Token& object, TokenScrollButton* tokenScrollButton, QWidget* parent = nullptr);

    Token object() const { return m_object; }
    TextField* text() const { return m_text; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    // Hiding the button makes the chip 2 points narrower.
    void setCloseHidden(bool hidden);
    QSize itemSize() const { return size(); }

public slots:
    void removeAction();

private:
    Token m_object;
    QPointer<TokenScrollButton> m_tokenScrollButton;
    QPointer<TextField> m_text;
    QPointer<PointingHandCursorButton> m_closeButton;
};

// The token list field: a multiple choice shown as chips that wrap over rows (22 points
// each), with a drop-down (ScrollButton) that lists every token. Ticking in the menu and
// the chips' close buttons change the selection and tell the delegate; the owner's own
// calls (setTokens, selectTokens) do not. Tokens whose key is not among the offered ones
// are left out.
class TokenScrollButton : public QWidget, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    struct Row
    {
        QList<QPair<TokenItem*, qreal>> items;
        qreal height = 0;
    };

    explicit TokenScrollButton(QWidget* parent = nullptr);

    void setTokens(const QList<Token>& tokens, const QList<Token>& selected);
    void selectTokens(const QList<Token>& tokens);
    void removeToken(const Token& token);
    QList<Token> tokens() const { return m_tokens; }
    QList<Token> selectedTokens() const { return m_selectedTokens; }
    const QList<Row>& rows() const { return m_rows; }
    // The height the list needs to show that many rows: 30 for none, else at least 30.
    float heightForMaxRows(unsigned count) const;
    // Opens the drop-down.
    void openIt();

    ScrollButton* scrollButton() const { return m_scrollButton; }
    QScrollArea* scrollView() const { return m_scrollView; }
    TokenCollectionView* collectionView() const { return m_collectionView; }
    TokenScrollButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(TokenScrollButtonDelegate* delegate) { m_delegate = delegate; }

    void selectedItem(ScrollButton* button) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSubviews();
    void selectTokensAndInform(const QList<Token>& tokens);
    void layoutTokens(const QList<Token>& requested);

    QPointer<ScrollButton> m_scrollButton;
    QPointer<QScrollArea> m_scrollView;
    QPointer<TokenCollectionView> m_collectionView;
    QList<Token> m_tokens;
    QList<Token> m_selectedTokens;
    bool m_laidOut = false;
    QList<Row> m_rows;
    TokenScrollButtonDelegate* m_delegate = nullptr;
};
