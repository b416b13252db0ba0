/*
 * Implements a fixed-size white widget that paints a cover document through paintCover and turns
 * left-button clicks on named items into signals, plus a grey scroll area that hosts it. Hit tests
 * rebuild the surface item list on each query and search it from the back, so a later item wins
 * over an earlier one it overlaps. A press stores the item name, and the release emits only if the
 * same name is under the pointer again. Tooltips come from the item's hint, falling back to the
 * tooltip of the nearest ancestor that has one.
 */
#include "cover/ui/DesignSurface.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <utility>

DesignSurface::DesignSurface(const CoverDocument& document, QWidget* parent)
    : QWidget(parent), m_document(&document) {
    setObjectName(QStringLiteral("Panel1"));
    // A fixed size means the scroll area, which does not resize its widget, scrolls over the whole
    // surface.
    setFixedSize(kDesignSurfaceSize);
    setFont(designSurfaceFont().toQFont());
    // Every pixel is painted by paintEvent, white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void DesignSurface::setDocument(const CoverDocument& document) {
    // Only the pointer is kept; the caller keeps ownership and must keep the document alive.
    m_document = &document;
    documentChanged();
}

void DesignSurface::documentChanged() {
    // Nothing else needs resetting here, since itemAt and item rebuild their items from the
    // document on every call.
    update();
}

QString DesignSurface::itemAt(const QPoint& point) const {
    const std::vector<SurfaceItem> items = surfaceItems(*m_document, true);
    // Searched from the back, so where two rects overlap the one later in the list is reported.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->rect.contains(point))
            return it->name;
    }
    return {};
}

std::optional<SurfaceItem> DesignSurface::item(const QString& name) const {
    // Forward search: the first item with the name in list order, or nullopt when there is none.
    for (const SurfaceItem& item : surfaceItems(*m_document, true)) {
        if (item.name == name)
            return item;
    }
    return std::nullopt;
}

void DesignSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the exposed rect is cleared, and the same rect goes to the painter through
    // options.exposed.
    painter.fillRect(event->rect(), Qt::white);
    CoverPaintOptions options;
    options.drawFurniture = true;
    // The cache is a member, so pictures loaded by one paint stay available to later paints.
    options.pictureCache = &m_pictureCache;
    options.exposed = event->rect();
    paintCover(painter, *m_document, options);
}

void DesignSurface::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the stored item, so a later left release cannot complete
    // a click begun elsewhere.
    m_pressedItem = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : QString();
    // Taking the press makes the release come back here, where the click is told.
    event->accept();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release of the left button on the same item.
    const QString pressed = std::exchange(m_pressedItem, QString());
    event->accept();
    // For example, pressing on "CDL" and releasing over the panel gives an empty name, which
    // differs from "CDL", so nothing is emitted.
    if (event->button() != Qt::LeftButton || pressed.isEmpty() ||
        itemAt(event->position().toPoint()) != pressed)
        return;
    // A click on any item not named in these three branches is taken and emits no signal.
    if (pressed == QLatin1String("BTo2") || pressed == QLatin1String("BTit2"))
        emit memoLabelClicked(pressed);
    else if (pressed == QLatin1String("Lb1") || pressed == QLatin1String("LB3"))
        emit movingPictureCaptionClicked(pressed);
    else if (pressed == QLatin1String("CDL") || pressed == QLatin1String("CDR") ||
             pressed == QLatin1String("TXTL") || pressed == QLatin1String("TXTR"))
        emit spineClicked(pressed);
}

bool DesignSurface::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString name = itemAt(help->pos());
    // The hint and rect are those of the first item carrying the name found under the pointer.
    const std::optional<SurfaceItem> hit = name.isEmpty() ? std::nullopt : item(name);
    QString hint = hit ? hit->hint : QString();
    QRect area = hit ? hit->rect : QRect();
    // Where nothing of its own has a hint, the hint of the surrounding area shows.
    for (const QWidget* w = parentWidget(); hint.isEmpty() && w; w = w->parentWidget()) {
        hint = w->toolTip();
        // With an inherited hint the whole surface becomes the tip's area, so the tip stays while
        // the pointer moves over the panel.
        area = rect();
    }
    if (hint.isEmpty()) {
        QToolTip::hideText();
        // With no hint anywhere, any tip already showing is hidden and the event is reported as
        // handled.
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), hint, this, area);
    return true;
}

DesignScrollArea::DesignScrollArea(DesignSurface* surface, QWidget* parent)
    : QScrollArea(parent), m_surface(surface) {
    setObjectName(QStringLiteral("SB"));
    setFrameShape(QFrame::NoFrame);
    setToolTip(QStringLiteral("V této oblasti lze posouvat kolečkem myši"));
    // No background role of its own, so the grey set on the viewport below is what shows around
    // the surface.
    setBackgroundRole(QPalette::NoRole);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(Colors::Grey));
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(palette);
    setWidgetResizable(false);
    setWidget(surface);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    // The value is set after setWidget, when the scroll bar already has the surface's range to
    // clamp against.
    verticalScrollBar()->setValue(kDesignSurfaceStartScroll);
}
