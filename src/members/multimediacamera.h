#pragma once

#include <QImage>
#include <QObject>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The default video input through Qt Multimedia. It lives in a module of its
// own (quorvel_camera), loaded when a webcam window first asks for it, so that
// the program does not load the multimedia libraries at start-up. Frames
// arrive on the camera's own thread; each is handed to the user-interface
// thread, and the camera thread waits until it has been turned into a
// picture there, so a picture is always a whole frame.
class MultimediaCamera : public QObject
{
    Q_OBJECT
public:
    explicit MultimediaCamera(QObject *parent = nullptr);
    ~MultimediaCamera() override;

    // False, and nothing happens, when the machine has no camera.
    Q_INVOKABLE bool switchOn();
    Q_INVOKABLE void switchOff();
    Q_INVOKABLE bool isOn() const;

    // Where the camera delivers its frames; tests deliver theirs here too.
    QVideoSink *sink() const { return m_sink; }

    static QObject *make(QObject *parent) { return new MultimediaCamera(parent); }

signals:
    void frameReady(const QImage &frame);

private:
    void deliver(const QVideoFrame &frame);

    QVideoSink *m_sink;
    QMediaCaptureSession *m_session;
    QCamera *m_camera = nullptr;
};
