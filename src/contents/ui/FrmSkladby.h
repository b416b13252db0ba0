#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "contents/TrackList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The window of "Vložit skladby ze značek": the folder whose audio files' tags make the track
// list, whether its subfolders count, the line format, the order and the total line, with a
// preview of the first lines. Created afresh for every use.
class TFrmSkladby : public QDialog {
    Q_OBJECT
public:
    // The folder-browse dialog: the chosen folder, or empty when cancelled.
    using ChooseFolder = std::function<QString()>;
    // Reads a folder's tracks; nothing when the user stopped the reading.
    using ReadFolder =
        std::function<std::optional<TrackScanResult>(const QString& folder, bool includeSubfolders)>;

    static constexpr int kPreviewLines = 10;

    // Without `readFolder`, the tags are read on a thread of their own with a progress window.
    TFrmSkladby(const QString& folder, ChooseFolder chooseFolder, ReadFolder readFolder = {},
                QWidget* parent = nullptr);

    // Reads the folder as the window is set; false when the user stopped the reading.
    bool readTracks();
    TrackListOptions options() const;
    // Every line the window would insert.
    QStringList lines() const;

    // Reads `folder` and shows the window: the lines to insert, or nothing when the window was
    // cancelled or the first reading stopped. Inserting remembers the window's choices.
    static std::optional<QStringList> chooseLines(QWidget* parent, const QString& folder,
                                                  const ChooseFolder& chooseFolder);

    QLineEdit* Adresar;
    QPushButton* Zmenit;
    QCheckBox* Podadresare;
    QComboBox* Format;
    QLabel* Pole;
    QRadioButton* PodleCisla;
    QRadioButton* PodleNazvu;
    QCheckBox* Celkem;
    QPlainTextEdit* Nahled;
    QLabel* Stav;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void ZmenitClick();
    void PodadresareClick();
    void refreshPreview();
    // The window's choices (subfolders, format, order, total line) come back from the last list
    // inserted.
    void restoreChoices();
    void rememberChoices() const;

    QString m_folder;
    ChooseFolder m_chooseFolder;
    ReadFolder m_readFolder;
    TrackScanResult m_scan;
};
