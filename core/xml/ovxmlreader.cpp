#include "ovxmlio_p.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace OvXmlIo
{
ParseResult parse(QDomDocument &document, const QByteArray &data)
{
    ParseResult result;
    const Prescan scan = prescan(data);
    result.depth = scan.depth;
    if (scan.depth > kMaxNestingDepth) {
        result.status = ParseResult::TooDeep;
        result.errorMessage = QCoreApplication::translate("OvXmlIo", "The document nests elements %1 levels deep; at most %2 levels are accepted.", "@info")
                                  .arg(scan.depth)
                                  .arg(kMaxNestingDepth);
        return result;
    }
    if (scan.declaresEntities) {
        result.status = ParseResult::DeclaresEntities;
        result.errorMessage = QCoreApplication::translate("OvXmlIo", "The document type declares entities, which are not accepted.", "@info");
        return result;
    }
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
}
