// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Extracts the translatable texts of each library afresh with lupdate and
// holds them against the translation sources in the repository: every text
// needs a finished translation there, and nothing may be there that the code
// no longer has. Run the update_translations target and translate to fix it.
class tst_CatalogSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test pairs a test with its table by the "_data" suffix, so the two names have to change
    // together.
    void sourcesAreCurrent_data();
    void sourcesAreCurrent();
    void reader_data();
    void reader();
};

namespace
{
// One entry of a translation source. The comment is not kept here, as it is part of the key in
// Catalog.
struct Message {
    // Filled in by readCatalog(), not by readMessage(); problems() needs it to compare
    // placeholders.
    QString source;
    // One string for an ordinary text, one per numerusform for a plural text, none if there is no
    // translation element.
    QStringList translations;
    // The type attribute of the translation element, such as "unfinished" or "vanished"; empty for
    // a finished translation.
    QString type;
};

// "context | source | comment", readable in a failure message.
using Catalog = QMap<QString, Message>;

// Expects the reader on the start tag of a message and leaves it on the matching end tag. Source
// and comment go back through the pointers, which stay untouched if the element is absent.
Message readMessage(QXmlStreamReader &xml, QString *source, QString *comment)
{
    Message message;
    // Steps from child to child and stops at the message's end tag. This works only if each branch
    // reads its own child up to the end tag.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            *source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            *comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Has to be read before the loop moves on, since the attributes belong to the current
            // start tag.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural texts hold one form per number, each in its own element.
            QString text;
            bool numerus = false;
            // The atEnd() check ends the loop on broken or cut-off input, where the closing tag
            // never comes.
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                if (xml.atEnd())
                    break;
                if (xml.isCharacters()) {
                    text += xml.text();
                } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    numerus = true;
                    // This also consumes the form's end tag. Two forms give a list of two strings,
                    // even if one is empty.
                    message.translations.append(xml.readElementText());
                }
            }
            // With plural forms, the text collected here is just the white space between them and
            // is dropped. An empty translation element adds one empty string, which problems()
            // reports as untranslated.
            if (!numerus)
                message.translations.append(text);
        } else {
            xml.skipCurrentElement();
        }
    }
    return message;
}

// Goes through the elements in order, and a context name holds for the messages after it until the
// next name. On a parse error it returns false, but entries read before the error stay in the
// catalog.
bool readCatalog(QIODevice *device, Catalog *catalog, QString *error)
{
    QXmlStreamReader xml(device);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            QString source;
            QString comment;
            Message message = readMessage(xml, &source, &comment);
            message.source = source;
            // The comment is part of the key, so the same source with another comment is a
            // separate entry. If a key occurs twice, the later message replaces the earlier one.
            catalog->insert(context + QLatin1String(" | ") + source + QLatin1String(" | ") + comment, message);
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    return true;
}

bool readCatalog(const QString &path, Catalog *catalog, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return readCatalog(&file, catalog, error);
}

// A set, so order and repetition do not matter: "%1 of %2" and "%2: %1, %1" both give {%1, %2}.
// The pattern wants digits, so "%n" is not compared and a plural form may leave out the number.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d+)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Problems of one translation source against the texts extracted from the code.
QStringList problems(const Catalog &extracted, const Catalog &committed)
{
    QStringList result;
    // First direction: each text in the code needs a usable entry. The map is sorted by key, which
    // keeps the order of the reports stable.
    for (auto it = extracted.cbegin(); it != extracted.cend(); ++it) {
        const auto entry = committed.constFind(it.key());
        if (entry == committed.cend()) {
            result.append(QLatin1String("missing: ") + it.key());
            continue;
        }
        // Any type at all counts as unfinished, "vanished" included. The empty list needs its own
        // test, because any_of() is false for it. One empty plural form is enough to fail the
        // whole entry.
        const bool unfinished = !entry->type.isEmpty() || entry->translations.isEmpty()
            || std::any_of(entry->translations.cbegin(), entry->translations.cend(),
                           [](const QString &t) { return t.isEmpty(); });
        if (unfinished) {
            result.append(QLatin1String("untranslated: ") + it.key());
            continue;
        }
        for (const QString &translation : entry->translations) {
            // Each plural form is held against the source on its own.
            if (placeholders(translation) != placeholders(it->source))
                result.append(QLatin1String("placeholders differ: ") + it.key() + QLatin1String(" -> ") + translation);
        }
    }
    // Second direction: entries the code no longer has. A text whose comment changed shows up in
    // both directions, as missing under the new key and as left over under the old one.
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (!extracted.contains(it.key()))
            result.append(QLatin1String("no longer in the code: ") + it.key());
    }
    return result;
}
} // namespace

void tst_CatalogSources::initTestCase()
{
    // Points QStandardPaths at test locations instead of the user's own directories.
    QStandardPaths::setTestModeEnabled(true);
    // If this fails, Qt Test runs none of the test functions.
    QVERIFY(QFile::exists(QStringLiteral(OV_LUPDATE)));
}

void tst_CatalogSources::sourcesAreCurrent_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("language");
    const QStringList catalogs = QStringLiteral(OV_CATALOGS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList languages = QStringLiteral(OV_CATALOG_LANGUAGES).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // With either list empty there would be no rows, and nothing would be compared.
    QVERIFY(!catalogs.isEmpty() && !languages.isEmpty());
    // Two catalogs and three languages would give six rows, each named "language/catalog".
    for (const QString &catalog : catalogs) {
        for (const QString &language : languages)
            QTest::newRow(qPrintable(language + QLatin1Char('/') + catalog)) << catalog << language;
    }
}

void tst_CatalogSources::sourcesAreCurrent()
{
    QFETCH(QString, catalog);
    QFETCH(QString, language);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // A new file for each row. lupdate merges into a file that exists and keeps old entries, so
    // only an empty start gives exactly the texts of the code, and the source in the repository
    // stays unchanged.
    const QString fresh = scratch.filePath(catalog + QLatin1String(".ts"));
    QProcess lupdate;
    // The "@" makes lupdate read the names of the source files from the list.
    lupdate.start(QStringLiteral(OV_LUPDATE),
                  {QLatin1Char('@') + QStringLiteral(OV_CATALOG_LISTS "/") + catalog + QLatin1String(".lst"),
                   QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-silent"),
                   QStringLiteral("-ts"), fresh});
    // Also false if lupdate could not be started.
    QVERIFY(lupdate.waitForFinished(60000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());

    Catalog extracted;
    Catalog committed;
    QString error;
    QVERIFY2(readCatalog(fresh, &extracted, &error), qPrintable(error));
    const QString source
        = QStringLiteral(OV_TRANSLATIONS_DIR "/") + language + QLatin1Char('/') + catalog + QLatin1String(".ts");
    QVERIFY2(readCatalog(source, &committed, &error), qPrintable(source + QLatin1String(": ") + error));

    const QStringList found = problems(extracted, committed);
    QVERIFY2(found.isEmpty(), qPrintable(source + QLatin1String(":\n  ") + found.join(QLatin1String("\n  "))));
}

// The comparison itself, on small hand-made sources.
void tst_CatalogSources::reader_data()
{
    // "code" plays the freshly extracted file, "translated" the one in the repository, and
    // "expected" is the full list of reports in order.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("translated");
    QTest::addColumn<QStringList>("expected");

    const auto ts = [](const QByteArray &messages) -> QByteArray {
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
                          "language=\"de_DE\">\n"
                          "<context>\n<name>Ctx</name>\n")
            + messages + QByteArray("</context>\n</TS>\n");
    };
    // The extracted side is always unfinished with an empty translation. The "complete" row shows
    // that this is no problem, as only the other side's state is judged.
    const QByteArray hello = "<message><source>Hello %1</source><comment>@info</comment><translation "
                             "type=\"unfinished\"></translation></message>\n";
    QTest::newRow("complete") << ts(hello)
                              << ts("<message><source>Hello %1</source><comment>@info</comment><translation>Hallo "
                                    "%1</translation></message>\n")
                              << QStringList();
    QTest::newRow("text missing") << ts(hello) << ts(QByteArray())
                                  << QStringList{QStringLiteral("missing: Ctx | Hello %1 | @info")};
    // One changed comment gives two reports, one from each direction.
    QTest::newRow("other comment is another text")
        << ts(hello)
        << ts("<message><source>Hello %1</source><comment>@title</comment><translation>Hallo "
              "%1</translation></message>\n")
        << QStringList{QStringLiteral("missing: Ctx | Hello %1 | @info"),
                       QStringLiteral("no longer in the code: Ctx | Hello %1 | @title")};
    QTest::newRow("unfinished") << ts(hello) << ts(hello)
                                << QStringList{QStringLiteral("untranslated: Ctx | Hello %1 | @info")};
    QTest::newRow("empty translation")
        << ts(hello)
        << ts("<message><source>Hello %1</source><comment>@info</comment><translation></translation></message>\n")
        << QStringList{QStringLiteral("untranslated: Ctx | Hello %1 | @info")};
    // The source has {%1} and the translation an empty set, so they differ.
    QTest::newRow("placeholder lost")
        << ts(hello)
        << ts("<message><source>Hello %1</source><comment>@info</comment><translation>Hallo</translation></message>\n")
        << QStringList{QStringLiteral("placeholders differ: Ctx | Hello %1 | @info -> Hallo")};
    // The key is still in the code, so the entry is neither missing nor left over; its type alone
    // makes it untranslated.
    QTest::newRow("vanished entry") << ts(hello)
                                    << ts("<message><source>Hello %1</source><comment>@info</comment><translation "
                                          "type=\"vanished\">Hallo %1</translation></message>\n")
                                    << QStringList{QStringLiteral("untranslated: Ctx | Hello %1 | @info")};
}

void tst_CatalogSources::reader()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, translated);
    QFETCH(QStringList, expected);
    QByteArray codeCopy = code;
    QByteArray translatedCopy = translated;
    QBuffer codeBuffer(&codeCopy);
    QBuffer translatedBuffer(&translatedCopy);
    QVERIFY(codeBuffer.open(QIODevice::ReadOnly) && translatedBuffer.open(QIODevice::ReadOnly));
    Catalog extracted;
    Catalog committed;
    QString error;
    QVERIFY2(readCatalog(&codeBuffer, &extracted, &error), qPrintable(error));
    QVERIFY2(readCatalog(&translatedBuffer, &committed, &error), qPrintable(error));
    // Every row extracts the same single message, so a row with other texts would need this count
    // changed.
    QCOMPARE(extracted.size(), 1);
    QCOMPARE(problems(extracted, committed), expected);
}

QTEST_GUILESS_MAIN(tst_CatalogSources)
#include "tst_catalogsources.moc"
