#include "ovstringhandler.h"

QString OvStringHandler::csqueeze(const QString &str, int maxLength)
{
    static constexpr int ellipsisLength = 3;
    if (str.size() <= maxLength || maxLength <= ellipsisLength)
        return str;

    const int kept = maxLength - ellipsisLength;
    int head = kept / 2;
    int tail = kept - head;
    // Move the cut off a surrogate pair; give the character to the other side
    // so the result keeps its length.
    if (head > 0 && str.at(head - 1).isHighSurrogate()) {
        --head;
        ++tail;
    }
    if (tail > 0 && str.at(str.size() - tail).isLowSurrogate()) {
        --tail;
        ++head;
        if (head > 0 && str.at(head - 1).isHighSurrogate()) {
            // Both sides would split a pair: drop one character, pad with a dot.
            --head;
            return str.left(head) + QLatin1String("....") + str.right(tail);
        }
    }
    return str.left(head) + QLatin1String("...") + str.right(tail);
}
