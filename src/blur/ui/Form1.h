#pragma once

#include <QImage>
#include <QMainWindow>
#include <QStringList>

class QToolButton;

namespace zastrel {

class PictureArea;
class RadiusSpinBox;
class ToolDialogs;

// The tool's only window: a tool bar (open, save, blur, radius) over the stretched picture.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` as the program got them (the first is the program); dialogs go through `dialogs`.
    Form1(const QStringList& arguments, ToolDialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    const QImage& picture() const { return m_picture; }
    const QString& exchangePath() const { return m_exchangePath; }
    RadiusSpinBox* radiusField() const { return m_val; }

    // Loads the exchange file named on the command line; runs once, when the window is first shown.
    void FormCreate();
    // Open a picture through the dialog.
    void ToolButton1Click();
    // Save: back to the exchange file and close, or through the dialog.
    void ToolButton2Click();
    // Blur once with the radius typed into the field.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // FormCloseQuery: every close writes the hand-shake value; if it cannot, the window stays.
    void closeEvent(QCloseEvent* event) override;

private:
    bool loadPicture(const QString& path);
    void setPicture(QImage picture);

    ToolDialogs& m_dialogs;
    const bool m_hadArguments;
    const QStringList m_arguments;
    QString m_exchangePath;
    bool m_created = false;
    QImage m_picture;

    PictureArea* m_image1;
    QToolButton* m_toolButton1;
    QToolButton* m_toolButton2;
    QToolButton* m_blur;
    RadiusSpinBox* m_val;
};

} // namespace zastrel
