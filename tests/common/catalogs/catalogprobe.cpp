// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Loads the probe library (argv[1]) in one of three ways (argv[2]): "early",
// before the application object exists; "late", after it, on the main
// thread; "thread", after it, on another thread. Then prints which catalog
// answers, as "key=value" lines. With argv[3], it then changes the system
// locale to that name (or leaves it when it is "-") and sends a language
// change, printing again and counting the language changes that followed.
#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>
#include <QThread>

#include <cstdio>

namespace
{
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

void print(const char *phase)
{
    std::printf("%s.catalog=%s\n", phase, qPrintable(QCoreApplication::translate("OvCatalogProbe", "catalog")));
    std::printf("%s.english=%s\n", phase, qPrintable(QCoreApplication::translate("OvCatalogProbe", "english")));
}

bool load(QLibrary &library)
{
    if (library.load())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode = argv[2];
    if (mode == "early" && !load(library))
        return 3;

    QCoreApplication app(argc, argv);
    if (mode == "late" && !load(library))
        return 3;
    if (mode == "thread") {
        bool loaded = false;
        QThread *thread = QThread::create([&] { loaded = load(library); });
        thread->start();
        thread->wait();
        delete thread;
        if (!loaded)
            return 3;
        // Nothing may be installed from the other thread: the work waits
        // for the application's event loop.
        print("loaded");
        QCoreApplication::sendPostedEvents();
    }
    print("start");

    if (argc > 3) {
        LanguageChangeCounter counter;
        app.installEventFilter(&counter);
        const QByteArray locale = argv[3];
        if (locale != "-") {
            using SetLocale = void (*)(const char *);
            const auto setLocale = reinterpret_cast<SetLocale>(library.resolve("ovcatalogprobe_setLocale"));
            if (!setLocale)
                return 4;
            setLocale(locale.constData());
        }
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&app, &change);
        print("changed");
        std::printf("changed.languageChanges=%d\n", counter.count);
        app.removeEventFilter(&counter);
    }
    return 0;
}
