#pragma once

#include "base/UserDialogs.h"
#include "shell/ui/DotazFrm.h"

// The yes/no/cancel question: "&Ano" answers 1, "&Ne" 0, "&Storno" 0 with the cancel indication.
// Closing it by its close box or Escape answers "&Storno": the user did not agree to anything.
class TDotazFrm2 : public QuestionDialog {
    Q_OBJECT
public:
    explicit TDotazFrm2(QWidget* parent = nullptr);

    static QuestionGeometry geometryForWidth(int questionWidth);

    static UserDialogs::ThreeWayAnswer ShowDotaz2(const QString& caption, const QString& question,
                                                  int picture);

    QPushButton* BtStorno;

public slots:
    void reject() override;

protected:
    QuestionGeometry geometryFor(int questionWidth) const override { return geometryForWidth(questionWidth); }
    void placeButtons(const QuestionGeometry& geometry) override;
};
