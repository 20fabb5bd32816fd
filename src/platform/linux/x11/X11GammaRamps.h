#pragma once

#include "platform/GammaRamps.h"

#include <QHash>
#include <QString>

// The CRTC gamma ramps of an X server, through XRandR on Qt's connection. The ramps found on each CRTC are saved
// to a small file in the user's runtime directory before the CRTC is first changed, and the file is removed once
// they are back; a start that finds the file puts them back (restoreAfterCrash()).
class X11GammaRamps final : public GammaRamps {
    Q_OBJECT

public:
    // `stateFile` empty: the default place, one file per X display in the runtime directory.
    explicit X11GammaRamps(const QString &stateFile = QString(), QObject *parent = nullptr);
    ~X11GammaRamps() override;

    bool available() const override;
    bool apply(const Transfer &transfer) override;
    void restore() override;
    bool isApplied() const override { return !m_found.isEmpty(); }
    void restoreAfterCrash() override;

    QString stateFile() const { return m_stateFile; }

private:
    struct Ramps {
        QList<quint16> red;
        QList<quint16> green;
        QList<quint16> blue;
    };

    QList<quint32> activeCrtcs() const;
    bool readRamps(quint32 crtc, Ramps &ramps) const;
    bool writeRamps(quint32 crtc, const Ramps &ramps) const;
    void save() const;

    QString m_stateFile;
    QHash<quint32, Ramps> m_found; // CRTC -> the ramps it had before the first change
    mutable int m_randr = -1;      // -1 not asked yet, 0 no usable XRandR, 1 usable
};
