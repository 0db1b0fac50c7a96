<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvBookmarksCli</name>
    <message>
        <source>Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]; see ovbookmarks --help</source>
        <comment>@info:shell</comment>
        <translation>Aufruf: ovbookmarks [--file SAMMLUNG] BEFEHL [ARGUMENTE]; siehe ovbookmarks --help</translation>
    </message>
    <message>
        <source>Cannot read the collection %1: %2</source>
        <comment>@info:shell</comment>
        <translation>Die Sammlung %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <comment>@info:shell</comment>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>There is no folder %1</source>
        <comment>@info:shell</comment>
        <translation>Es gibt keinen Ordner %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <comment>@info:shell</comment>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>An option is missing its value</source>
        <comment>@info:shell</comment>
        <translation>Einer Option fehlt ihr Wert</translation>
    </message>
    <message>
        <source>add takes one URL</source>
        <comment>@info:shell</comment>
        <translation>add erwartet eine URL</translation>
    </message>
    <message>
        <source>%1 is not a URL</source>
        <comment>@info:shell</comment>
        <translation>%1 ist keine URL</translation>
    </message>
    <message>
        <source>find takes one text</source>
        <comment>@info:shell</comment>
        <translation>find erwartet einen Text</translation>
    </message>
    <message>
        <source>import takes one file</source>
        <comment>@info:shell</comment>
        <translation>import erwartet eine Datei</translation>
    </message>
    <message>
        <source>Cannot import %1: %2</source>
        <comment>@info:shell</comment>
        <translation>%1 kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>imported bookmarks: %1, folders: %2, separators: %3</source>
        <comment>@info:shell</comment>
        <translation>importierte Lesezeichen: %1, Ordner: %2, Trennlinien: %3</translation>
    </message>
    <message>
        <source>export takes one file</source>
        <comment>@info:shell</comment>
        <translation>export erwartet eine Datei</translation>
    </message>
    <message>
        <source>Unknown format %1 (html or chromium)</source>
        <comment>@info:shell</comment>
        <translation>Unbekanntes Format %1 (html oder chromium)</translation>
    </message>
    <message>
        <source>check takes no arguments</source>
        <comment>@info:shell</comment>
        <translation>check erwartet keine Argumente</translation>
    </message>
    <message>
        <source>bookmarks: %1, folders: %2, separators: %3, folder depth: %4, duplicated URLs: %5</source>
        <comment>@info:shell</comment>
        <translation>Lesezeichen: %1, Ordner: %2, Trennlinien: %3, Ordnertiefe: %4, doppelte URLs: %5</translation>
    </message>
    <message>
        <source>duplicate: %1 (%2 times)</source>
        <comment>@info:shell</comment>
        <translation>doppelt: %1 (%2-mal)</translation>
    </message>
    <message>
        <source>Unknown option %1</source>
        <comment>@info:shell</comment>
        <translation>Unbekannte Option %1</translation>
    </message>
    <message>
        <source>--file needs a file name</source>
        <comment>@info:shell</comment>
        <translation>--file braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>No command given</source>
        <comment>@info:shell</comment>
        <translation>Kein Befehl angegeben</translation>
    </message>
    <message>
        <source>Unknown command %1</source>
        <comment>@info:shell</comment>
        <translation>Unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <comment>@info:shell</comment>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>%1 is no XBEL file (its root element is &lt;%2&gt;)</source>
        <comment>@info:shell</comment>
        <translation>%1 ist keine XBEL-Datei (ihr Wurzelelement ist &lt;%2&gt;)</translation>
    </message>
    <message>
        <source>Cannot create the collection %1: %2</source>
        <comment>@info:shell</comment>
        <translation>Die Sammlung %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The URL to add is empty</source>
        <comment>@info:shell</comment>
        <translation>Die hinzuzufügende URL ist leer</translation>
    </message>
    <message>
        <source>Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]
Commands:
  list [--json]                       the bookmarks, one a line: address, title, URL
  tree [--json]                       the whole tree
  add URL [--title T] [--folder F]    add a bookmark, print its address
  remove ENTRY                        remove an entry
  find TEXT                           bookmarks whose title or URL contains TEXT
  import FILE [--into F]              add a browser&apos;s bookmarks file at the end of F
  export FILE [--format html|chromium] [--folder F]
                                      write F (or everything) as a browser&apos;s file
  check                               whether the collection file is sound
ENTRY and F: #ID (an entry&apos;s id, which edits never change), an address like /1/0
(positions, which shift with edits before them) or a path of folder titles.
--ids adds the id after the address to plain output; --json always has it.
COLLECTION defaults to %1.</source>
        <comment>@info:shell</comment>
        <translation>Aufruf: ovbookmarks [--file SAMMLUNG] BEFEHL [ARGUMENTE]
Befehle:
  list [--json]                       die Lesezeichen, eines je Zeile: Adresse, Titel, URL
  tree [--json]                       der ganze Baum
  add URL [--title T] [--folder O]    ein Lesezeichen hinzufügen, seine Adresse ausgeben
  remove EINTRAG                      einen Eintrag entfernen
  find TEXT                           Lesezeichen, deren Titel oder URL TEXT enthält
  import DATEI [--into O]             die Lesezeichendatei eines Browsers am Ende von O hinzufügen
  export DATEI [--format html|chromium] [--folder O]
                                      O (oder alles) als Datei eines Browsers schreiben
  check                               ob die Sammlungsdatei in Ordnung ist
EINTRAG und O: #ID (die Kennung eines Eintrags, die keine Änderung ändert), eine Adresse wie /1/0
(Positionen, die sich mit Änderungen davor verschieben) oder ein Pfad aus Ordnertiteln.
--ids fügt der einfachen Ausgabe die Kennung nach der Adresse hinzu; --json enthält sie immer.
SAMMLUNG ist ohne Angabe %1.</translation>
    </message>
    <message>
        <source>remove takes one entry</source>
        <comment>@info:shell</comment>
        <translation>remove erwartet einen Eintrag</translation>
    </message>
    <message>
        <source>There is no entry %1</source>
        <comment>@info:shell</comment>
        <translation>Es gibt keinen Eintrag %1</translation>
    </message>
    <message>
        <source>%1 takes only --json and --ids</source>
        <comment>@info:shell</comment>
        <translation>%1 nimmt nur --json und --ids</translation>
    </message>
    <message>
        <source>another program's version of %1 was kept as %2</source>
        <comment>@info:shell</comment>
        <translation>die Fassung eines anderen Programms von %1 wurde als %2 aufbewahrt</translation>
    </message>
    <message>
        <source>restored %1 from %2</source>
        <comment>@info:shell</comment>
        <translation>%1 aus %2 wiederhergestellt</translation>
    </message>
    <message>
        <source>the file it replaced was kept as %1</source>
        <comment>@info:shell</comment>
        <translation>die ersetzte Datei wurde als %1 aufbewahrt</translation>
    </message>
    <message>
        <source>restore takes one file</source>
        <comment>@info:shell</comment>
        <translation>restore erwartet eine Datei</translation>
    </message>
    <message>
        <source>backups takes no arguments</source>
        <comment>@info:shell</comment>
        <translation>backups erwartet keine Argumente</translation>
    </message>
</context>
</TS>
