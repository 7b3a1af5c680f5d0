#pragma once

#include "BlacklistTokens.h"

#include <QRect>
#include <QWidget>

// A read-only field of text tokens for the blacklist screens: each token is drawn as a
// rounded chip with a menu arrow, and the arrow removes the token. Text reaches it by
// code (setStringValue, addString, addTag) or by paste; it is never typed into.
class BlackListTokenFieldView : public QWidget
{
    Q_OBJECT

public:
    explicit BlackListTokenFieldView(QWidget* parent = nullptr);

    void startTokenField();
    void setStringValue(const QString& text);
    void addString(const QString& text);
    void addTag(const Taggable& tag);
    QString getStringValue() const { return m_tokens.getStringValue(); }
    QStringList tokens() const { return m_tokens.tokens(); }
    BlacklistTokens& tokenList() { return m_tokens; }
    // The tokens' width: each token's text in Arial 14 plus 12, summed as whole
    // numbers; 12 more for a single token.
    int realLength() const;
    void setPlaceHolderString(const QString& text);
    QString placeHolderString() const { return m_placeholder; }
    // Where the menu arrow of a token is drawn (for clicks).
    QRect arrowRect(int index) const;
    // The token's menu: removes it.
    void tokenMenu(int index);

    QSize sizeHint() const override;

signals:
    void tokensChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QRect> tokenRects() const;

    BlacklistTokens m_tokens;
    QString m_placeholder;
};
