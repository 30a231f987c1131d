/*
 * Passes the feed's calls to a camera object made by a maker, which tests set or the program
 * module supplies. Each call goes by name through Qt's meta-object system and frames are relayed
 * as the feed's own signal, so with no maker every call does nothing and reports off.
 */
#include "members/camerafeed.h"

#include "base/programmodule.h"

namespace {

CameraFeed::Maker g_maker = nullptr;

// The module's maker, looked for once, beside the program.
CameraFeed::Maker maker()
{
    if (g_maker)
        return g_maker;
    // Looked up on the first call only; a maker set for tests is still checked first on every
    // call.
    static const auto loaded = reinterpret_cast<CameraFeed::Maker>(ProgramModule::resolve("quorvel_camera", "quorvel_camera"));
    return loaded;
}

} // namespace

CameraFeed::CameraFeed(QObject *parent)
    : QObject(parent)
{
    if (const Maker make = maker()) {
        m_camera = make(this);
        connect(m_camera, SIGNAL(frameReady(QImage)), this, SIGNAL(frameReady(QImage)));
    }
}

CameraFeed::~CameraFeed()
{
    switchOff();
}

bool CameraFeed::switchOn()
{
    bool on = false;
    return m_camera && QMetaObject::invokeMethod(m_camera, "switchOn", Qt::DirectConnection, Q_RETURN_ARG(bool, on)) && on;
}

void CameraFeed::switchOff()
{
    if (m_camera)
        QMetaObject::invokeMethod(m_camera, "switchOff", Qt::DirectConnection);
}

bool CameraFeed::isOn() const
{
    bool on = false;
    return m_camera && QMetaObject::invokeMethod(m_camera, "isOn", Qt::DirectConnection, Q_RETURN_ARG(bool, on)) && on;
}

void CameraFeed::setMakerForTesting(Maker make)
{
    g_maker = make;
}
