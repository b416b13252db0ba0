#pragma once

#include <QDialog>
#include <optional>

#include "cover/TextFont.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The font dialog of the texts: family, style, size, strike-out, underline, colour, script
// (character set) and a sample. It opens on the font as it really renders: a face the system
// lacks ("Arial") shows the family the font system draws it with. Only what the user changes
// leaves the dialog, so confirming it untouched gives back the font exactly as it came, face
// name included.
class TextFontDialog : public QDialog {
    Q_OBJECT
public:
    // The script a font without a valid character set is given.
    static constexpr int kDefaultCharset = 238;

    explicit TextFontDialog(const TextFont& initial, QWidget* parent = nullptr);

    // The font as the controls now stand.
    TextFont chosenFont() const;

    // Shows the dialog modally: the chosen font, or nothing when cancelled.
    static std::optional<TextFont> chooseFont(const TextFont& initial, QWidget* parent);

    // The family the font system draws `font` with.
    static QString renderedFamily(const TextFont& font);
    // The character sets the script list offers, with their names.
    struct Script {
        int charset;
        const char* name;
    };
    static const QList<Script>& scripts();

    QLineEdit* familyEdit;
    QListWidget* familyList;
    QListWidget* styleList; // "Obyčejné", "Kurzíva", "Tučné", "Tučná kurzíva"
    QLineEdit* sizeEdit;
    QListWidget* sizeList;
    QCheckBox* strikeOut;
    QCheckBox* underline;
    QComboBox* colorBox;
    QComboBox* scriptBox;
    QLabel* sample;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectFamily(const QString& family);
    void familyTyped(const QString& text);
    void sizeTyped(const QString& text);
    void colorActivated(int index);
    void selectColor(qint32 color);
    int styleFlags() const;
    std::optional<int> typedSize() const;
    void updateSample();

    const TextFont m_initial;
    const QString m_initialFamily;
    const int m_initialPoints;
    qint32 m_color;
    bool m_choosingColor = false;
};
