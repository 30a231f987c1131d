/*
 * Wraps the default video input. The constructor routes the capture session into the object's own
 * sink, and switchOn creates the camera on first use and starts it. Each frame the sink reports is
 * turned into a QImage on the object's own thread and emitted as frameReady; null images are
 * dropped.
 */
#include "members/multimediacamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

MultimediaCamera::MultimediaCamera(QObject *parent)
    : QObject(parent)
    , m_sink(new QVideoSink(this))
    , m_session(new QMediaCaptureSession(this))
{
    m_session->setVideoSink(m_sink);
    // A direct connection, so deliver runs on whichever thread the sink reports from and does the
    // thread hop itself.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MultimediaCamera::deliver, Qt::DirectConnection);
}

MultimediaCamera::~MultimediaCamera()
{
    switchOff();
}

bool MultimediaCamera::switchOn()
{
    // The camera is created once and then reused; a later switchOn only starts it again.
    if (!m_camera) {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return false;
        m_camera = new QCamera(device, this);
        m_session->setCamera(m_camera);
    }
    m_camera->start();
    return true;
}

void MultimediaCamera::switchOff()
{
    if (m_camera)
        m_camera->stop();
}

bool MultimediaCamera::isOn() const
{
    return m_camera && m_camera->isActive();
}

void MultimediaCamera::deliver(const QVideoFrame &frame)
{
    if (QThread::currentThread() != thread()) {
        // Blocking, so the reporting thread waits here until the frame has been converted and
        // emitted on this object's thread.
        QMetaObject::invokeMethod(this, [this, frame] { deliver(frame); }, Qt::BlockingQueuedConnection);
        return;
    }
    const QImage image = frame.toImage();
    if (!image.isNull())
        emit frameReady(image);
}

// What the program looks for when it loads the module.
extern "C" Q_DECL_EXPORT QObject *quorvel_camera(QObject *parent)
{
    return MultimediaCamera::make(parent);
}
