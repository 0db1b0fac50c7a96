#include "ovxmlio_p.h"

#include <QDomDocument>
#include <QTextStream>

namespace OvXmlIo
{
ParseResult parse(QDomDocument &document, const QByteArray &data)
{
    ParseResult result;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &message, &line, &column)) {
        result.status = ParseResult::SyntaxError;
        result.errorMessage = message;
        result.errorLine = line;
        result.errorColumn = column;
    }
    return result;
}

QString toString(const QDomNode &node, int indent)
{
    if (node.isDocument())
        return node.toDocument().toString(indent);
    QString text;
    QTextStream stream(&text);
    node.save(stream, indent);
    stream.flush();
    return text;
}
}
