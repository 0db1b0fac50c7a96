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
    <name>OvBookmarkExporter</name>
    <message>
        <source>Bookmarks</source>
        <comment>@title of an exported bookmarks file</comment>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <comment>@info</comment>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Folders are nested deeper than %1 levels, more than Chromium reads</source>
        <comment>@info</comment>
        <translation>Die Ordner sind tiefer als %1 Ebenen verschachtelt, tiefer als Chromium liest</translation>
    </message>
    <message>
        <source>Folders are nested deeper than %1 levels, more than an import reads</source>
        <comment>@info</comment>
        <translation>Die Ordner sind tiefer als %1 Ebenen verschachtelt, tiefer als ein Import liest</translation>
    </message>
    <message>
        <source>it is the collection&apos;s own file</source>
        <comment>@info reason</comment>
        <translation>es ist die Datei der Sammlung selbst</translation>
    </message>
    <message>
        <source>it is the backup of the collection or a copy kept beside it</source>
        <comment>@info reason</comment>
        <translation>es ist die Sicherungskopie der Sammlung oder eine neben ihr aufbewahrte Kopie</translation>
    </message>
</context>
<context>
    <name>OvBookmarkImporter</name>
    <message>
        <source>The file is not valid UTF-8, and not in %1 as its META line says</source>
        <comment>@info</comment>
        <translation>Die Datei ist kein gültiges UTF-8 und auch nicht in %1, wie ihre META-Zeile angibt</translation>
    </message>
    <message>
        <source>The file is in the character set %1, which cannot be read here</source>
        <comment>@info</comment>
        <translation>Die Datei ist im Zeichensatz %1 geschrieben, der hier nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>The file is not valid %1</source>
        <comment>@info</comment>
        <translation>Die Datei ist kein gültiges %1</translation>
    </message>
    <message>
        <source>The file holds no bookmarks, folders or separators: nothing to import</source>
        <comment>@info</comment>
        <translation>Die Datei enthält keine Lesezeichen, Ordner oder Trennlinien: nichts zu importieren</translation>
    </message>
    <message>
        <source>The file holds more than %1 entries</source>
        <comment>@info</comment>
        <translation>Die Datei enthält mehr als %1 Einträge</translation>
    </message>
    <message>
        <source>Folders are nested deeper than %1 levels</source>
        <comment>@info</comment>
        <translation>Die Ordner sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>The file holds more than %1 tags</source>
        <comment>@info</comment>
        <translation>Die Datei enthält mehr als %1 Tags</translation>
    </message>
    <message>
        <source>The HTML could not be parsed</source>
        <comment>@info</comment>
        <translation>Das HTML konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The JSON is not valid at byte %1: %2</source>
        <comment>@info</comment>
        <translation>Das JSON ist bei Byte %1 ungültig: %2</translation>
    </message>
    <message>
        <source>The JSON file holds no bookmarks of a known browser</source>
        <comment>@info</comment>
        <translation>Die JSON-Datei enthält keine Lesezeichen eines bekannten Browsers</translation>
    </message>
    <message>
        <source>The file is not a compressed Firefox backup</source>
        <comment>@info</comment>
        <translation>Die Datei ist keine komprimierte Firefox-Sicherung</translation>
    </message>
    <message>
        <source>The file is larger than %1 MiB</source>
        <comment>@info</comment>
        <translation>Die Datei ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>The compressed Firefox backup is damaged</source>
        <comment>@info</comment>
        <translation>Die komprimierte Firefox-Sicherung ist beschädigt</translation>
    </message>
    <message>
        <source>The file is not valid UTF-8</source>
        <comment>@info</comment>
        <translation>Die Datei ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <comment>@info</comment>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <comment>@info</comment>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <comment>@info</comment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The file is no browser bookmarks file of a known format (Netscape HTML, Firefox or Chromium JSON)</source>
        <comment>@info</comment>
        <translation>Die Datei ist keine Lesezeichendatei eines Browsers in einem bekannten Format (Netscape-HTML, Firefox- oder Chromium-JSON)</translation>
    </message>
    <message>
        <source>The file holds NUL bytes and is no text file</source>
        <comment>@info</comment>
        <translation>Die Datei enthält NUL-Bytes und ist keine Textdatei</translation>
    </message>
    <message>
        <source>With these entries the collection would be larger than %1 MiB, more than it can hold</source>
        <comment>@info</comment>
        <translation>Mit diesen Einträgen wäre die Sammlung größer als %1 MiB, mehr als sie fassen kann</translation>
    </message>
    <message>
        <source>There is not enough memory to import the file: it needs about %1 MiB</source>
        <comment>@info</comment>
        <translation>Für den Import der Datei ist nicht genug Speicher frei: Er braucht etwa %1 MiB</translation>
    </message>
</context>
<context>
    <name>OvBookmarkManager</name>
    <message>
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <translation>Die Lesezeichen können nicht in %1 gespeichert werden. Gemeldeter Fehler: %2. Diese Meldung erscheint nur einmal. Die Ursache, höchstwahrscheinlich eine volle Festplatte, sollte so schnell wie möglich behoben werden.</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <comment>@info reason a file was not read</comment>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>it is not well-formed at line %1, column %2: %3</source>
        <comment>@info reason a file was not read</comment>
        <translation>sie ist in Zeile %1, Spalte %2 nicht wohlgeformt: %3</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <comment>@info reason a file was not read</comment>
        <translation>sie ist tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>an element has more than %1 attributes</source>
        <comment>@info reason a file was not read</comment>
        <translation>ein Element hat mehr als %1 Attribute</translation>
    </message>
    <message>
        <source>its document type declares entities, which collections never hold</source>
        <comment>@info reason a file was not read</comment>
        <translation>ihr Dokumenttyp deklariert Entitäten, die Sammlungen nie enthalten</translation>
    </message>
    <message>
        <source>The target folder is not part of the collection</source>
        <comment>@info</comment>
        <translation>Der Zielordner gehört nicht zur Sammlung</translation>
    </message>
    <message>
        <source>There is nothing to insert</source>
        <comment>@info</comment>
        <translation>Es gibt nichts einzufügen</translation>
    </message>
    <message>
        <source>The folders would be nested deeper than a collection can hold</source>
        <comment>@info</comment>
        <translation>Die Ordner wären tiefer verschachtelt, als eine Sammlung fassen kann</translation>
    </message>
    <message>
        <source>%1 is neither the backup nor a kept copy of %2</source>
        <comment>@info</comment>
        <translation>%1 ist weder die Sicherung noch eine aufbewahrte Kopie von %2</translation>
    </message>
    <message>
        <source>Cannot restore %1: it does not read as a whole collection (%2)</source>
        <comment>@info</comment>
        <translation>%1 kann nicht wiederhergestellt werden: Die Datei lässt sich nicht als ganze Sammlung lesen (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <comment>@info</comment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>invalid UTF-8 or no XBEL</source>
        <comment>@info</comment>
        <translation>ungültiges UTF-8 oder kein XBEL</translation>
    </message>
    <message>
        <source>Cannot keep %1 as %2: %3</source>
        <comment>@info</comment>
        <translation>%1 kann nicht als %2 aufbewahrt werden: %3</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <comment>@info</comment>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>OvBookmarkModel</name>
    <message>
        <source>Name</source>
        <comment>@title:column</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <comment>@title:column</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Comment</source>
        <comment>@title:column</comment>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Tags</source>
        <comment>@title:column</comment>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <source>Keyword</source>
        <comment>@title:column</comment>
        <translation>Kürzel</translation>
    </message>
    <message>
        <source>Added</source>
        <comment>@title:column</comment>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Last Visit</source>
        <comment>@title:column</comment>
        <translation>Letzter Besuch</translation>
    </message>
</context>
<context>
    <name>OvBookmarkStorage</name>
    <message>
        <source>the unreadable file could not be kept as %1: %2</source>
        <comment>@info reason of a failed save; %1 file name, %2 system&apos;s reason</comment>
        <translation>die nicht lesbare Datei konnte nicht als %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>the file could not be read when it was loaded, and saving would replace it without a backup</source>
        <comment>@info reason of a failed save</comment>
        <translation>die Datei ließ sich beim Laden nicht lesen, und Speichern würde sie ohne Sicherungskopie ersetzen</translation>
    </message>
</context>
<context>
    <name>OvLinkChecker</name>
    <message>
        <source>Too many redirects</source>
        <comment>@info</comment>
        <translation>Zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>Redirected to an address that cannot be checked</source>
        <comment>@info</comment>
        <translation>Weitergeleitet an eine Adresse, die sich nicht prüfen lässt</translation>
    </message>
    <message>
        <source>No answer in time</source>
        <comment>@info</comment>
        <translation>Keine Antwort in der vorgesehenen Zeit</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <comment>@info</comment>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>Not checked</source>
        <comment>@item:status of a link</comment>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>@item:status of a link</comment>
        <translation>In Ordnung</translation>
    </message>
    <message>
        <source>Moved</source>
        <comment>@item:status of a link</comment>
        <translation>Verschoben</translation>
    </message>
    <message>
        <source>Redirected</source>
        <comment>@item:status of a link</comment>
        <translation>Weitergeleitet</translation>
    </message>
    <message>
        <source>Dead</source>
        <comment>@item:status of a link</comment>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>Could not verify</source>
        <comment>@item:status of a link</comment>
        <translation>Nicht überprüfbar</translation>
    </message>
    <message>
        <source>Skipped</source>
        <comment>@item:status of a link</comment>
        <translation>Übersprungen</translation>
    </message>
</context>
<context>
    <name>OvReplacingFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <comment>@info reason of a failed save</comment>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a named pipe, not a file</source>
        <comment>@info reason of a failed save</comment>
        <translation>es ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <comment>@info reason of a failed save</comment>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <comment>@info reason of a failed save</comment>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is not writable</source>
        <comment>@info reason of a failed save</comment>
        <translation>die Datei ist schreibgeschützt</translation>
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
    <message>
        <source>The document cannot be written as XML: %1 (%2).</source>
        <comment>@info</comment>
        <translation>Das Dokument kann nicht als XML geschrieben werden: %1 (%2).</translation>
    </message>
    <message>
        <source>a document type that cannot be written</source>
        <translation>eine Dokumenttyp-Deklaration, die sich nicht schreiben lässt</translation>
    </message>
    <message>
        <source>content outside the root element</source>
        <translation>Inhalt außerhalb des Wurzelelements</translation>
    </message>
    <message>
        <source>not exactly one root element</source>
        <translation>nicht genau ein Wurzelelement</translation>
    </message>
    <message>
        <source>The text could not be written.</source>
        <comment>@info</comment>
        <translation>Der Text konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>a CDATA section holding &quot;]]&gt;&quot;</source>
        <translation>ein CDATA-Abschnitt, der „]]&gt;“ enthält</translation>
    </message>
    <message>
        <source>a comment holding &quot;--&quot;</source>
        <translation>ein Kommentar, der „--“ enthält</translation>
    </message>
    <message>
        <source>a processing instruction that cannot be written</source>
        <translation>eine Verarbeitungsanweisung, die sich nicht schreiben lässt</translation>
    </message>
    <message>
        <source>a reference to an undeclared entity</source>
        <translation>ein Verweis auf eine nicht deklarierte Entität</translation>
    </message>
    <message>
        <source>The document nests elements more than %1 levels deep.</source>
        <comment>@info</comment>
        <translation>Das Dokument verschachtelt Elemente mehr als %1 Ebenen tief.</translation>
    </message>
    <message>
        <source>an element name that is not an XML name</source>
        <translation>ein Elementname, der kein gültiger XML-Name ist</translation>
    </message>
    <message>
        <source>an attribute name that is not an XML name</source>
        <translation>ein Attributname, der kein gültiger XML-Name ist</translation>
    </message>
    <message>
        <source>an attribute written twice</source>
        <translation>ein doppelt geschriebenes Attribut</translation>
    </message>
    <message>
        <source>a document type name that is not an XML name</source>
        <translation>ein Dokumenttypname, der kein gültiger XML-Name ist</translation>
    </message>
    <message>
        <source>a processing instruction name that is not an XML name</source>
        <translation>ein Name einer Verarbeitungsanweisung, der kein gültiger XML-Name ist</translation>
    </message>
    <message>
        <source>a declaration of an encoding other than UTF-8</source>
        <translation>eine Deklaration einer anderen Kodierung als UTF-8</translation>
    </message>
    <message>
        <source>The document is %1 bytes long; at most %2 bytes are accepted.</source>
        <comment>@info</comment>
        <translation>Das Dokument ist %1 Bytes lang; höchstens %2 Bytes werden angenommen.</translation>
    </message>
    <message>
        <source>An element has %1 attributes; at most %2 are accepted.</source>
        <comment>@info</comment>
        <translation>Ein Element hat %1 Attribute; höchstens %2 werden angenommen.</translation>
    </message>
    <message>
        <source>an attribute that cannot be written</source>
        <translation>ein Attribut, das nicht geschrieben werden kann</translation>
    </message>
    <message>
        <source>a processing instruction name that would not read back</source>
        <translation>ein Name einer Verarbeitungsanweisung, der sich nicht wieder einlesen ließe</translation>
    </message>
    <message>
        <source>The document would be more than %1 bytes long, more than is read back.</source>
        <comment>@info</comment>
        <translation>Das Dokument wäre länger als %1 Byte, mehr als wieder gelesen wird.</translation>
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
