<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>--- Trennlinie ---</translation>
    </message>
</context>
<context>
    <name>OvBookmarkManager</name>
    <message>
        <source>the bookmarks are nested more than %1 levels deep</source>
        <comment>@info</comment>
        <translation>die Lesezeichen sind mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
    <message>
        <source>the bookmarks would not be well-formed XML (line %1, column %2: %3)</source>
        <comment>@info</comment>
        <translation>die Lesezeichen wären kein wohlgeformtes XML (Zeile %1, Spalte %2: %3)</translation>
    </message>
    <message>
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <translation>Die Lesezeichen können nicht in %1 gespeichert werden. Gemeldeter Fehler: %2. Diese Meldung erscheint nur einmal. Die Ursache, höchstwahrscheinlich eine volle Festplatte, sollte so schnell wie möglich behoben werden.</translation>
    </message>
</context>
<context>
    <name>OvXmlIo</name>
    <message>
        <source>The document nests elements %1 levels deep; at most %2 levels are accepted.</source>
        <comment>@info</comment>
        <translation>Das Dokument verschachtelt Elemente %1 Ebenen tief; höchstens %2 Ebenen sind zulässig.</translation>
    </message>
    <message>
        <source>The document type declares entities, which are not accepted.</source>
        <comment>@info</comment>
        <translation>Die Dokumenttypdeklaration legt Entitäten fest; solche werden nicht angenommen.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The oveditbookmarks executable was not found</source>
        <translation>Das Programm oveditbookmarks wurde nicht gefunden</translation>
    </message>
    <message>
        <source>oveditbookmarks could not be started</source>
        <translation>oveditbookmarks konnte nicht gestartet werden</translation>
    </message>
</context>
</TS>
