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
// changes the process's current directory for good.
class TFrmVlozDir : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVlozDir(QWidget* parent = nullptr);

    // The lines to append to the contents list as the user left the preview.
    QStringList insertedLines() const;

    // Shows the window modally: the lines to append, or nothing when cancelled.
    static std::optional<QStringList> chooseLines(QWidget* parent);

    DirectoryList* dir;
    QComboBox* DriveComboBox1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dirChange();
    void DriveComboBox1Change(int index);
    void selectDriveOf(const QString& volumeRoot);

    // The folder last shown on each volume, as a drive keeps its own current folder.
    QHash<QString, QString> m_folderOnVolume;
};
