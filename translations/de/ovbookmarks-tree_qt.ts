<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvBookmarksTree</name>
    <message>
        <source>%1 is a browser&apos;s HTML bookmarks file, not XBEL</source>
        <comment>@info:shell</comment>
        <translation>%1 ist eine HTML-Lesezeichendatei eines Browsers, kein XBEL</translation>
    </message>
    <message>
        <source>%1 is a JSON file, not XBEL</source>
        <comment>@info:shell</comment>
        <translation>%1 ist eine JSON-Datei, kein XBEL</translation>
    </message>
    <message>
        <source>Usage: ovbookmarks-tree [FILE]</source>
        <comment>@info:shell</comment>
        <translation>Aufruf: ovbookmarks-tree [DATEI]</translation>
    </message>
    <message>
        <source>Prints the bookmarks of an XBEL file, or of a small sample collection.</source>
        <comment>@info:shell</comment>
        <translation>Gibt die Lesezeichen einer XBEL-Datei oder einer kleinen Beispielsammlung aus.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <comment>@info:shell</comment>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1 (line %2, column %3): %4</source>
        <comment>@info:shell</comment>
        <translation>%1 kann nicht gelesen werden (Zeile %2, Spalte %3): %4</translation>
    </message>
    <message>
        <source>%1 is an XML file with the root element &lt;%2&gt;, not XBEL</source>
        <comment>@info:shell</comment>
        <translation>%1 ist eine XML-Datei mit dem Wurzelelement &lt;%2&gt;, kein XBEL</translation>
    </message>
</context>
</TS>
