/*
 * Shows a member's photo in a maximised dialog that closes when the photo or its panel receives a
 * mouse release. In showEvent the panel is sized to the screen less 60 by 90 pixels, and the
 * picture fills it through a grid layout without margins.
 */
#include "members/frmzoom.h"

#include "ui/eventhook.h"
#include "ui/look.h"
#include "ui/picturebox.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QScreen>

TfrmZoom::TfrmZoom(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    setWindowState(Qt::WindowMaximized);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    m_panel = Look::centredPanel(this, 100, 100);
    imgFoto = Look::picture(m_panel, QStringLiteral("imgFoto"), m_panel->rect(), QString());
    imgFoto->setAccessibleName(QStringLiteral("Foto del socio"));
    auto *layout = new QGridLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgFoto);

    for (QWidget *clickable : {m_panel, static_cast<QWidget *>(imgFoto)})
        new EventHook(clickable, [this](QEvent *event) {
            if (event->type() == QEvent::MouseButtonRelease)
                accept();
            return false;
        });
}

void TfrmZoom::setPhoto(const QImage &photo)
{
    imgFoto->setImage(photo);
}

void TfrmZoom::showEvent(QShowEvent *event)
{
    // On a 1920 by 1080 screen the panel becomes 1860 by 990; without a screen it keeps its 100 by
    // 100 starting size.
    if (const QScreen *screen = this->screen())
        m_panel->setFixedSize(screen->size().width() - 60, screen->size().height() - 90);
    QDialog::showEvent(event);
}
