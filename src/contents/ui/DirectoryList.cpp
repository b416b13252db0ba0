/*
 * Shows the insert-folders folder list as an indented QListWidget. setFolder or showFolder
 * resolves a folder, and list records it together with its drive root from driveRootOf. rebuild
 * fills the lines from folderListLines, storing each line's full path and depth in item roles. The
 * delegate reads the depth to indent each line, and opening a line passes its stored path back to
 * setFolder.
 */
#include "contents/ui/DirectoryList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "contents/FolderPreview.h"

namespace {

// rebuild writes these roles; openLine reads the path and the delegate reads the depth.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kLineHeight = 16;
constexpr int kIndent = 10;

// Indents each line by its depth in the tree, at the list's fixed line height.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(index.data(kDepthRole).toInt() * kIndent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        // Every line has the fixed height, and the width grows with the indent so a deep line is
        // not cut off.
        return {natural.width() + index.data(kDepthRole).toInt() * kIndent, kLineHeight};
    }
};

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    setIconSize(QSize(14, 14));
    setUniformItemSizes(true);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::openLine);
}

bool DirectoryList::setFolder(const QString& folder) {
    // A relative folder is made absolute against the current directory first. If the system
    // refuses the move, the list and the folder stay unchanged.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QDir::setCurrent(clean))
        return false;
    // The current directory as the system resolved it, so the lines follow the real path.
    list(QDir::currentPath());
    emit folderChanged(m_folder);
    return true;
}

bool DirectoryList::showFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist and resolves links, so the list
    // starts from the real path.
    if (resolved.isEmpty() || !info.isDir() || !QDir(resolved).isReadable())
        return false;
    list(resolved);
    return true;
}

void DirectoryList::list(const QString& folder) {
    m_folder = folder;
    m_volumeRoot = driveRootOf(m_folder);
    rebuild();
}

QStringList DirectoryList::lines() const {
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts << item(row)->text();
    return texts;
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    // Enter opens the line here and is not passed on to the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        openLine(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::openLine(QListWidgetItem* item) {
    if (item)
        setFolder(item->data(kPathRole).toString());
}

void DirectoryList::rebuild() {
    clear();
    const QStringList subfolders = visibleSubfolders(m_folder);
    const QStringList texts = folderListLines(m_volumeRoot, m_folder, subfolders);
    // The rows before the subfolders are the path lines: the root plus one line per folder below
    // it.
    const int pathLines = int(texts.size() - subfolders.size());
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QString path = m_volumeRoot;
    // Example: root "/home/user", folder "/home/user/Music/Rock" and subfolders "A" and "B" give
    // the lines "/home/user", "Music", "Rock", "A", "B". pathLines is 3, so the path lines get
    // depths 0 to 2 with paths built one name at a time, and A and B get depth 3 with paths inside
    // Rock.
    for (int row = 0; row < texts.size(); ++row) {
        const bool isPathLine = row < pathLines;
        if (row > 0 && isPathLine)
            path = QDir(path).filePath(texts[row]);
        auto* line = new QListWidgetItem(texts[row], this);
        line->setData(kPathRole, isPathLine ? path : QDir(m_folder).filePath(texts[row]));
        line->setData(kDepthRole, isPathLine ? row : pathLines);
        line->setIcon(isPathLine ? openIcon : closedIcon);
        // The last path line, which is the current folder, is selected.
        if (row == pathLines - 1)
            setCurrentItem(line);
    }
}
