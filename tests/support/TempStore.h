#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// Points QSettings at a fresh temporary directory for as long as it lives, so every test gets its own store.
class TempStore {
public:
    TempStore();
    ~TempStore();
    QString path() const { return m_dir.path(); }
    // The INI file that holds the program's settings.
    QString storeFile() const;
    // The program's store, opened as an object of the test's own, to seed or read what the program keeps there.
    static std::unique_ptr<QSettings> open();

private:
    QTemporaryDir m_dir;
};
