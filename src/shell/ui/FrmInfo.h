#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>

class QTextEdit;
class QPushButton;

// A heading drawn with a raised, three-dimensional look: a light edge above left, a dark one
// below right.
class RaisedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text that opens its address with the desktop's default handler when clicked.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QUrl target, QWidget* parent = nullptr);
    const QUrl& target() const { return m_target; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_target;
};

// The about box: the program's version, a few words about it and the maker's addresses.
class TFrmInfo : public QDialog {
    Q_OBJECT
public:
    static inline const QString kWebAddress = QStringLiteral("https://www.kavrin.cz");
    static inline const QString kMailAddress = QStringLiteral("podpora@kavrin.cz");
    static constexpr int kGradientSteps = 50;

    explicit TFrmInfo(QWidget* parent = nullptr);

    RaisedLabel* Verze;
    QTextEdit* Memo1;
    LinkLabel* WebLink;
    LinkLabel* MailLink;
    QPushButton* Button1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
