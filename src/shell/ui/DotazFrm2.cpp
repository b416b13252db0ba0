/*
 * Adds a storno button to the shared question dialog, with wider geometry and a reject that
 * records a cancel, so Escape and the close box count as storno.
 */
#include "shell/ui/DotazFrm2.h"

#include <QPushButton>
#include <algorithm>

TDotazFrm2::TDotazFrm2(QWidget* parent) : QuestionDialog(285, 278, parent) {
    setObjectName(QStringLiteral("DotazFrm2"));
    BtStorno = new QPushButton(QStringLiteral("&Storno"), this);
    BtStorno->setObjectName(QStringLiteral("BtStorno"));
    BtStorno->setToolTip(QStringLiteral("Storno"));
    BtStorno->resize(BtAno->size());
    connect(BtStorno, &QPushButton::clicked, this, [this] { answerWith(0, true); });
    placeButtons(geometryForWidth(kMinimumQuestionWidth));
}

QuestionGeometry TDotazFrm2::geometryForWidth(int questionWidth) {
    const int tw = std::max(questionWidth, kMinimumQuestionWidth);
    QuestionGeometry g;
    g.outerWidth = tw + 163;
    g.clientWidth = g.outerWidth - (285 - 278);
    g.panelWidth = tw + 70;
    g.anoLeft = g.outerWidth / 2 - 120;
    g.neLeft = g.outerWidth / 2 - 40;
    g.stornoLeft = g.outerWidth / 2 + 40;
    // At the minimum width 122: outer 285, client 278, panel 192, buttons at 22, 102 and 182,
    // shift 0.
    g.leftShift = (tw - 122) / 2;
    return g;
}

void TDotazFrm2::placeButtons(const QuestionGeometry& geometry) {
    QuestionDialog::placeButtons(geometry);
    // The base call comes first, since storno copies the row that "&Ano" was just moved to.
    BtStorno->move(geometry.stornoLeft, BtAno->y());
}

void TDotazFrm2::reject() {
    m_answer = 0;
    m_cancelled = true;
    QuestionDialog::reject();
}

UserDialogs::ThreeWayAnswer TDotazFrm2::ShowDotaz2(const QString& caption, const QString& question,
                                                   int picture) {
    TDotazFrm2 dialog;
    dialog.setQuestion(question);
    dialog.setWindowTitle(caption);
    dialog.setPicture(picture);
    dialog.exec();
    return {dialog.answer(), dialog.cancelled()};
}
