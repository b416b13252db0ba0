#pragma once

#include <QWidget>
#include <optional>

#include "cover/CoverDocument.h"
#include "cover/CoverPainter.h"

class SelectionHandle;

// The white label panel `Panel1` of the disc label window at one label pixel per screen pixel:
// the disc picture stretched to its rectangle, the ring mask, the blanks round the label's
// square, the four texts and, above them, the centre hole. The editing rows lie on it as child
// widgets. A click on a text selects it; a click elsewhere releases the selection.
class DiscLabelPanel : public QWidget {
    Q_OBJECT
public:
    explicit DiscLabelPanel(QWidget* parent = nullptr);

    // The label shown; the panel keeps no copy, the caller keeps it alive.
    void setLabel(const DiscLabel* label);
    SelectionHandle& handle() { return *m_handle; }
    // The index of the text (0 TXT1 ... 3 txt4) at a panel point, topmost first; none elsewhere.
    std::optional<int> textAt(const QPoint& point) const;

signals:
    void textClicked(int index);
    void panelClicked();
    // The selection handle was dragged to a new rectangle for the selected text.
    void textPlaced(const ElementRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const DiscLabel* m_label = nullptr;
    SelectionHandle* m_handle;
    PictureCache m_pictures; // the disc picture at the size it is shown
};
