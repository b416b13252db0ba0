#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// What the sizing arithmetic gives for one question. Widths and lefts in pixels; button lefts in
// the window's client coordinates.
struct QuestionGeometry {
    int outerWidth = 0;  // the window with its border, as designed
    int clientWidth = 0; // the window's inside
    int panelWidth = 0;
    int anoLeft = 0;
    int neLeft = 0;
    int stornoLeft = 0; // yes/no/cancel only
    int leftShift = 0;  // taken off the centred design position
};

// The common part of the program's two question dialogs: a picture, the question in the panel,
// the answer buttons, sized to the question and unfolded whenever the dialog becomes active.
class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // Below this question width the dialog keeps its design width: narrower, the buttons would
    // crowd the window's edges (the yes/no dialog's "&Ano" would even start left of it).
    static constexpr int kMinimumQuestionWidth = 122;
    static constexpr int kClientHeight = 94;

    // The client heights of one unfolding, in order: 10, 20, ... 100, then 94.
    static QList<int> rollDownHeights();

    void setQuestion(const QString& question);
    void setPicture(int number);
    // Which of Image0 to Image3 a picture number shows; -1 for none.
    static int pictureIndex(int number);

    int answer() const { return m_answer; }
    bool cancelled() const { return m_cancelled; }
    // The measured width of the question in the dialog's font.
    int questionWidth() const;
    QuestionGeometry geometry() const;
    // Where the window's left edge stood centred at its design width.
    int designLeft() const;

    QFrame* Panel;
    QLabel* text;
    QLabel* widthtxt;
    QLabel* Image0;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QPushButton* BtAno;
    QPushButton* BtNe;

protected:
    QuestionDialog(int designOuterWidth, int designClientWidth, QWidget* parent);

    virtual QuestionGeometry geometryFor(int questionWidth) const = 0;
    virtual void placeButtons(const QuestionGeometry& geometry);
    void answerWith(int answer, bool cancelled);

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    int m_answer = 0;
    bool m_cancelled = false;

private:
    void applySize();
    void startRollDown();
    void rollDownStep();

    int m_designOuterWidth;
    int m_designClientWidth;
    QTimer* m_rollTimer;
    QList<int> m_pendingHeights;
};

// The yes/no question: "&Ano" answers 1, "&Ne" 0. Closing it by its close box or Escape
// answers "&Ne", so a question closed unanswered never overwrites or deletes anything.
class TDotazFrm : public QuestionDialog {
    Q_OBJECT
public:
    explicit TDotazFrm(QWidget* parent = nullptr);

    static QuestionGeometry geometryForWidth(int questionWidth);

    // Shows the question modally and returns the answer.
    static int ShowDotaz(const QString& caption, const QString& question, int picture);

protected:
    QuestionGeometry geometryFor(int questionWidth) const override { return geometryForWidth(questionWidth); }
};
