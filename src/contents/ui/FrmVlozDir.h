#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <optional>

class DirectoryList;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The insert-folders window: the user walks the folder tree and inserts the folder names of
// the current place, as shown (and perhaps edited) in the preview. Moving in the folder list
// changes the process's current directory for good. The list starts in the folder the user last
// moved to in it, kept between runs, else in the documents folder.
class TFrmVlozDir : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVlozDir(QWidget* parent = nullptr);

    // The lines to append to the contents list as the user left the preview.
    QStringList insertedLines() const;

    // Shows the window modally: the lines to append, or nothing when cancelled.
    static std::optional<QStringList> chooseLines(QWidget* parent);

    // Where the folder list starts: the folder last moved to, if it still is one, else the user's
    // documents folder, else the home folder.
    static QString startFolder();
    // The per-user setting of the folder last moved to (group "FrmVlozDir").
    static inline const QString kSettingsGroup = QStringLiteral("FrmVlozDir");
    static inline const QString kLastFolderKey = QStringLiteral("Folder");

    DirectoryList* dir;
    QComboBox* DriveComboBox1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dirChange();
    void rememberFolder(const QString& folder);
    void DriveComboBox1Change(int index);
    void selectDriveOf(const QString& volumeRoot);

    // The folder last shown on each volume, as a drive keeps its own current folder.
    QHash<QString, QString> m_folderOnVolume;
};
