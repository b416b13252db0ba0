#pragma once

#include <QAbstractButton>

// The colour button of an editing row: a flat face in the colour of its text with the caption
// "Barva textu", light on dark faces and black on light ones so it stays readable whatever the
// colour. Under the pointer and while pressed it lights up in gold with a black caption.
class ColorButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qint32 kUnsetFace = 8421504;
    static constexpr qint32 kBorder = 8556441;
    static constexpr qint32 kCaption = 16772588;
    static constexpr qint32 kLitFace = 704216;

    explicit ColorButton(QWidget* parent = nullptr);

    // The stored colour value the face shows (grey until set).
    qint32 faceColor() const { return m_face; }
    void setFaceColor(qint32 color);
    // Lit: under the pointer or pressed.
    bool isLit() const { return isDown() || underMouse(); }
    // The caption's colour as drawn now.
    QColor captionColor() const;
    // The caption's colour on a face of the stored colour `face`: black from a relative luminance
    // of kLightFace up, the light caption colour below.
    static QColor captionColorOn(qint32 face);
    static constexpr double kLightFace = 0.3;

    QSize sizeHint() const override { return {72, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qint32 m_face = kUnsetFace;
};
