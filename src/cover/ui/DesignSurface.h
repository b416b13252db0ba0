#pragma once

#include <QScrollArea>
#include <QWidget>

#include "cover/CoverPainter.h"

// The white panel `Panel1` on which the cover is designed, one design pixel per screen pixel.
// It paints the document it is given through the cover painter, with its frames and captions,
// and reports clicks on the elements the program reacts to. Editing rows, position buttons and
// the selection handle are child widgets placed on top of it.
class DesignSurface : public QWidget {
    Q_OBJECT
public:
    // The document must outlive the surface or be replaced with setDocument first.
    explicit DesignSurface(const CoverDocument& document, QWidget* parent = nullptr);

    void setDocument(const CoverDocument& document);
    const CoverDocument& document() const { return *m_document; }
    // Repaints after any change to the document.
    void documentChanged();

    // The name of the top-most visible item under `point` (an element, frame or caption), or an
    // empty string where only the panel lies.
    QString itemAt(const QPoint& point) const;
    // The visible item of that name, as painted.
    std::optional<SurfaceItem> item(const QString& name) const;

signals:
    // The display label of the contents list or the info text, "BTo2" or "BTit2".
    void memoLabelClicked(const QString& labelName);
    // One of the captions above the moving pictures, "Lb1" or "LB3".
    void movingPictureCaptionClicked(const QString& captionName);
    // A spine strip or logo box: "CDL", "CDR", "TXTL" or "TXTR".
    void spineClicked(const QString& itemName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const CoverDocument* m_document;
    PictureCache m_pictureCache;
    QString m_pressedItem;
};

// The grey scroll area `SB` around the surface: no border, scrolls while the thumb is dragged,
// starts scrolled down to where the back inlay begins.
class DesignScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit DesignScrollArea(DesignSurface* surface, QWidget* parent = nullptr);
    DesignSurface* surface() const { return m_surface; }

private:
    DesignSurface* m_surface;
};
