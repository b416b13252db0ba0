#pragma once

#include <QListWidget>
#include <QString>

// The folder list of the insert-folders window: the drive's root (the home folder or a volume's
// mount point), the folders of the current path from the top down, then the current folder's
// subfolders. Opening a line (double click or Enter) moves there, and the folder moved to becomes
// the process's current directory.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // The root of the drive the folder lies on.
    QString volumeRoot() const { return m_volumeRoot; }
    // Moves to `folder` and makes it the current directory; false (and no move) when it cannot
    // be entered.
    bool setFolder(const QString& folder);
    // Lists `folder` without moving the current directory there, as where the list starts; false
    // when it is no folder that can be read.
    bool showFolder(const QString& folder);
    // The texts of all lines, top to bottom.
    QStringList lines() const;

signals:
    void folderChanged(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openLine(QListWidgetItem* item);
    void list(const QString& folder);
    void rebuild();

    QString m_folder;
    QString m_volumeRoot;
};
