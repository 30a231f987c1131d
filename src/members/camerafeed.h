#pragma once

#include <QImage>
#include <QObject>

// The webcam, as the webcam window uses it. The camera itself comes from the
// module quorvel_camera beside the program, loaded the first time a feed is
// made: the multimedia libraries it needs stay out of the program's start-up.
// Without the module, or without a camera, the feed never switches on.
class CameraFeed : public QObject
{
    Q_OBJECT
public:
    explicit CameraFeed(QObject *parent = nullptr);
    ~CameraFeed() override;

    bool switchOn();
    void switchOff();
    bool isOn() const;

    // The camera's own object; nothing without the module.
    QObject *camera() const { return m_camera; }

    // Makes the camera object; tests give the module's maker, linked in.
    using Maker = QObject *(*)(QObject *parent);
    static void setMakerForTesting(Maker make);

signals:
    void frameReady(const QImage &frame);

private:
    QObject *m_camera = nullptr;
};
