// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <OvStringHandler>

#include <QStandardPaths>
#include <QTest>

namespace
{
// Characters (code points) of @p str, a lone surrogate counting as one.
qsizetype characterCount(const QString &str)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < str.size(); ++i) {
        // The bound check comes before at(i + 1) because a high surrogate may be the last code
        // unit. A complete pair skips its second half here, so it adds one to the count.
        if (str.at(i).isHighSurrogate() && i + 1 < str.size() && str.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// Walks the string pair by pair and reports a surrogate that lacks its other half. An empty string
// gives false.
bool splitsSurrogatePair(const QString &str)
{
    for (qsizetype i = 0; i < str.size(); ++i) {
        const bool high = str.at(i).isHighSurrogate();
        const bool followedByLow = i + 1 < str.size() && str.at(i + 1).isLowSurrogate();
        // Unequal in two cases: a high half with no low half after it, or a low half following
        // something that is not a high half. The letter "a" before a low half gives false against
        // true.
        if (high != followedByLow)
            return true;
        // Skipping the low half of a good pair keeps it from being taken for a lone one. The other
        // branch catches a low half that no earlier pass looked ahead to, such as one at index 0.
        if (high)
            ++i;
        else if (str.at(i).isLowSurrogate())
            return true;
    }
    return false;
}

QString repeated(const QString &piece, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}
} // namespace

// Checks csqueeze() in two ways: a table of exact results, and a sweep over the limits that checks
// general properties using the helpers above.
class tst_OvStringHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void csqueeze_data();
    void csqueeze();
    void csqueezeNeverSplitsPairs_data();
    void csqueezeNeverSplitsPairs();
};

void tst_OvStringHandler::initTestCase()
{
    // Keeps the standard paths away from the user's real configuration and data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvStringHandler::csqueeze_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QTest::newRow("fits") << alphabet << 26 << alphabet;
    QTest::newRow("shorter than the limit") << QStringLiteral("short") << 40 << QStringLiteral("short");
    // QString compares null and empty as equal, so this row, like the two with a limit of 0 or
    // less, accepts either.
    QTest::newRow("empty") << QString() << 40 << QString();
    // The marker takes 3 of the 25 characters, and the other 22 are shared as 11 from the start
    // and 11 from the end.
    QTest::newRow("one too long, even room") << alphabet << 25 << QStringLiteral("abcdefghijk...pqrstuvwxyz");
    // 10 - 3 leaves 7, split as 4 and 3.
    QTest::newRow("odd room goes to the start") << alphabet << 10 << QStringLiteral("abcd...xyz");
    QTest::newRow("one kept character") << alphabet << 4 << QStringLiteral("a...");
    QTest::newRow("only the marker fits") << alphabet << 3 << QStringLiteral("...");
    // Below 3 the text is simply cut at the limit, with no marker.
    QTest::newRow("no room for the marker") << alphabet << 2 << QStringLiteral("ab");
    QTest::newRow("zero") << alphabet << 0 << QString();
    QTest::newRow("negative") << alphabet << -5 << QString();
    // 37 characters remain beside the marker: 19 from the start and 18 from the end, the latter
    // beginning with a space.
    QTest::newRow("title at 40") << QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running")
                                 << 40 << QStringLiteral("The quick brown fox... and keeps running");
    // A pair counts as one character, both for fitting and for the result.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("pairs that fit") << repeated(smile, 5) << 5 << repeated(smile, 5);
    // 8 - 3 leaves 5 characters, so 3 pairs and 2 pairs. Counting QChars instead would give a
    // different split.
    QTest::newRow("pairs cut") << repeated(smile, 12) << 8
                               << repeated(smile, 3) + QLatin1String("...") + repeated(smile, 2);
    // Ten characters in 16 QChars. The limit leaves 6, so each side keeps 3: two letters and one
    // pair.
    QTest::newRow("pair at both cuts") << QStringLiteral("ab") + repeated(smile, 6) + QStringLiteral("yz") << 9
                                       << QStringLiteral("ab") + smile + QLatin1String("...") + smile
            + QStringLiteral("yz");
    QTest::newRow("pair right at the start cut") << QStringLiteral("a") + smile + QStringLiteral("bcdefghij") << 6
                                                 << QStringLiteral("a") + smile + QStringLiteral("...j");
}

void tst_OvStringHandler::csqueeze()
{
    QFETCH(QString, input);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);

    QCOMPARE(OvStringHandler::csqueeze(input, maxLength), expected);
}

void tst_OvStringHandler::csqueezeNeverSplitsPairs_data()
{
    QTest::addColumn<QString>("input");

    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    QTest::newRow("pairs only") << repeated(smile, 30);
    QTest::newRow("pairs after one letter") << QStringLiteral("x") + repeated(smile, 30);
    QTest::newRow("letters and pairs") << repeated(QStringLiteral("a") + smile + QStringLiteral("bc") + clef, 9);
    // The lone high half is followed by another high half, so it stays unpaired and counts as one
    // character.
    QTest::newRow("lone surrogate kept as it is")
        << QStringLiteral("abc") + QChar(0xD800) + repeated(smile, 10) + QStringLiteral("def");
}

// Every limit, on strings where the cuts fall on pairs in all positions.
void tst_OvStringHandler::csqueezeNeverSplitsPairs()
{
    QFETCH(QString, input);

    const qsizetype length = characterCount(input);
    // Runs one past the length, so an exact fit and a limit with room to spare are covered too.
    for (int maxLength = 1; maxLength <= length + 1; ++maxLength) {
        const QString result = OvStringHandler::csqueeze(input, maxLength);
        QCOMPARE(characterCount(result), qMin<qsizetype>(maxLength, length));
        // An input with a lone surrogate would fail this check even when returned unchanged.
        if (!input.contains(QChar(0xD800)))
            QVERIFY2(!splitsSurrogatePair(result), qPrintable(QString::number(maxLength)));
        // From 4 on, the marker has at least one kept character beside it. At the full length
        // nothing is cut, so no marker is expected.
        if (maxLength >= 4 && maxLength < length) {
            QVERIFY(result.contains(QLatin1String("...")));
            // None of the inputs contains dots, so the first match is the marker itself.
            const qsizetype marker = result.indexOf(QLatin1String("..."));
            QVERIFY(input.startsWith(result.left(marker)));
            QVERIFY(input.endsWith(result.mid(marker + 3)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_OvStringHandler)

#include "tst_ovstringhandler.moc"
