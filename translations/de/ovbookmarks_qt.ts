<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvBookmarksCli</name>
    <message>
        <source>Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]
Commands:
  list [--json]                       the bookmarks, one a line: address, title, URL
  tree [--json]                       the whole tree
  add URL [--title T] [--folder F]    add a bookmark (F: an address like /1/0 or a path of titles)
  remove ADDRESS                      remove an entry
  find TEXT                           bookmarks whose title or URL contains TEXT
  import FILE [--into F]              add a browser&apos;s bookmarks file at the end of F
  export FILE [--format html|chromium] [--folder F]
                                      write F (or everything) as a browser&apos;s file
  check                               whether the collection file is sound
COLLECTION defaults to %1.</source>
        <comment>@info:shell</comment>
        <translation>Aufruf: ovbookmarks [--file SAMMLUNG] BEFEHL [ARGUMENTE]
Befehle:
  list [--json]                       die Lesezeichen, eines je Zeile: Adresse, Titel, URL
  tree [--json]                       der ganze Baum
  add URL [--title T] [--folder O]    ein Lesezeichen hinzufügen (O: eine Adresse wie /1/0 oder ein Pfad aus Titeln)
  remove ADRESSE                      einen Eintrag entfernen
  find TEXT                           Lesezeichen, deren Titel oder URL TEXT enthält
  import DATEI [--into O]             die Lesezeichendatei eines Browsers am Ende von O hinzufügen
  export DATEI [--format html|chromium] [--folder O]
                                      O (oder alles) als Datei eines Browsers schreiben
  check                               ob die Sammlungsdatei in Ordnung ist
SAMMLUNG ist ohne Angabe %1.</translation>
    </message>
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
        <source>The collection %1 cannot be read (line %2, column %3): %4</source>
        <comment>@info:shell</comment>
        <translation>Die Sammlung %1 kann nicht gelesen werden (Zeile %2, Spalte %3): %4</translation>
    </message>
    <message>
        <source>Cannot create the collection %1</source>
        <comment>@info:shell</comment>
        <translation>Die Sammlung %1 kann nicht angelegt werden</translation>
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
        <source>remove takes one address</source>
        <comment>@info:shell</comment>
        <translation>remove erwartet eine Adresse</translation>
    </message>
    <message>
        <source>%1 is not an address such as /0/2</source>
        <comment>@info:shell</comment>
        <translation>%1 ist keine Adresse wie /0/2</translation>
    </message>
    <message>
        <source>There is no entry at %1</source>
        <comment>@info:shell</comment>
        <translation>Unter %1 gibt es keinen Eintrag</translation>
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
        <source>%1 is nested deeper than %2 levels</source>
        <comment>@info:shell</comment>
        <translation>%1 ist tiefer als %2 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>%1 declares entities, which collections never hold</source>
        <comment>@info:shell</comment>
        <translation>%1 deklariert Entitäten, die Sammlungen nie enthalten</translation>
    </message>
    <message>
        <source>%1 is not well-formed (line %2, column %3): %4</source>
        <comment>@info:shell</comment>
        <translation>%1 ist nicht wohlgeformt (Zeile %2, Spalte %3): %4</translation>
    </message>
    <message>
        <source>%1 is no XBEL file</source>
        <comment>@info:shell</comment>
        <translation>%1 ist keine XBEL-Datei</translation>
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
        <source>%1 takes only --json</source>
        <comment>@info:shell</comment>
        <translation>%1 kennt nur --json</translation>
    </message>
    <message>
        <source>Unknown command %1</source>
        <comment>@info:shell</comment>
        <translation>Unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>Wrong arguments for %1</source>
        <comment>@info:shell</comment>
        <translation>Falsche Argumente für %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>@info:progress</comment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>  check-links [--folder F] [--jobs N] [--timeout S] [--json]
                                      check every link below F; the results are kept in the collection
  icons --fetch [--folder F]          fetch the site icons the icon store lacks</source>
        <comment>@info:shell</comment>
        <translation>  check-links [--folder O] [--jobs N] [--timeout S] [--json]
                                      jeden Link unterhalb von O prüfen; die Ergebnisse bleiben in der Sammlung
  icons --fetch [--folder O]          die Website-Symbole holen, die dem Symbolspeicher fehlen</translation>
    </message>
    <message>
        <source>ok: %1, moved: %2, redirected: %3, dead: %4, could not verify: %5, skipped: %6</source>
        <comment>@info:shell</comment>
        <translation>in Ordnung: %1, verschoben: %2, weitergeleitet: %3, nicht erreichbar: %4, nicht überprüfbar: %5, übersprungen: %6</translation>
    </message>
    <message>
        <source>dead: %1 (%2)</source>
        <comment>@info:shell</comment>
        <translation>nicht erreichbar: %1 (%2)</translation>
    </message>
    <message>
        <source>moved: %1 -&gt; %2</source>
        <comment>@info:shell</comment>
        <translation>verschoben: %1 -&gt; %2</translation>
    </message>
    <message>
        <source>icons fetched: %1, not found: %2</source>
        <comment>@info:shell</comment>
        <translation>Symbole geholt: %1, nicht gefunden: %2</translation>
    </message>
</context>
</TS>
