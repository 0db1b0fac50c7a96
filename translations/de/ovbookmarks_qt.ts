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
    <message>
        <source>add takes its URL without --url</source>
        <comment>@info:shell</comment>
        <translation>add erwartet seine URL ohne --url</translation>
    </message>
    <message>
        <source>%1 is already in the collection, at %2</source>
        <comment>@info:shell</comment>
        <translation>%1 ist schon in der Sammlung, bei %2</translation>
    </message>
    <message>
        <source>warning: %1 was already in the collection, at %2</source>
        <comment>@info:shell</comment>
        <translation>Warnung: %1 war schon in der Sammlung, bei %2</translation>
    </message>
    <message>
        <source>edit takes one entry</source>
        <comment>@info:shell</comment>
        <translation>edit erwartet einen Eintrag</translation>
    </message>
    <message>
        <source>edit needs at least one of --title, --url, --comment, --tags and --keyword</source>
        <comment>@info:shell</comment>
        <translation>edit braucht mindestens eine der Optionen --title, --url, --comment, --tags und --keyword</translation>
    </message>
    <message>
        <source>A bookmark&apos;s URL cannot be empty</source>
        <comment>@info:shell</comment>
        <translation>Die URL eines Lesezeichens kann nicht leer sein</translation>
    </message>
    <message>
        <source>%1 is a separator, which has nothing to edit</source>
        <comment>@info:shell</comment>
        <translation>%1 ist eine Trennlinie, an der es nichts zu bearbeiten gibt</translation>
    </message>
    <message>
        <source>%1 is a folder: it has only a title and a comment</source>
        <comment>@info:shell</comment>
        <translation>%1 ist ein Ordner: er hat nur einen Titel und einen Kommentar</translation>
    </message>
    <message>
        <source>move takes one entry and --to FOLDER</source>
        <comment>@info:shell</comment>
        <translation>move erwartet einen Eintrag und --to ORDNER</translation>
    </message>
    <message>
        <source>--position takes a number from 0 up</source>
        <comment>@info:shell</comment>
        <translation>--position erwartet eine Zahl ab 0</translation>
    </message>
    <message>
        <source>%1 cannot go into itself</source>
        <comment>@info:shell</comment>
        <translation>%1 kann nicht in sich selbst verschoben werden</translation>
    </message>
    <message>
        <source>--position %1 is past the end of %2, which takes 0 to %3</source>
        <comment>@info:shell</comment>
        <translation>--position %1 liegt hinter dem Ende von %2, das 0 bis %3 zulässt</translation>
    </message>
    <message>
        <source>Cannot move %1</source>
        <comment>@info:shell</comment>
        <translation>%1 kann nicht verschoben werden</translation>
    </message>
    <message>
        <source>mkdir takes one path of folder titles</source>
        <comment>@info:shell</comment>
        <translation>mkdir erwartet einen Pfad aus Ordnertiteln</translation>
    </message>
    <message>
        <source>tag takes one entry and its tags</source>
        <comment>@info:shell</comment>
        <translation>tag erwartet einen Eintrag und seine Schlagwörter</translation>
    </message>
    <message>
        <source>%1 is not a bookmark: only bookmarks have tags</source>
        <comment>@info:shell</comment>
        <translation>%1 ist kein Lesezeichen: nur Lesezeichen haben Schlagwörter</translation>
    </message>
    <message>
        <source>“%1” (bookmarks: %2, folders: %3 inside)</source>
        <comment>@info:shell</comment>
        <translation>„%1“ (darin Lesezeichen: %2, Ordner: %3)</translation>
    </message>
    <message>
        <source>%1 is the folder %2; remove it with --yes</source>
        <comment>@info:shell</comment>
        <translation>%1 ist der Ordner %2; mit --yes wird er entfernt</translation>
    </message>
    <message>
        <source>Remove the folder %1 with everything in it? [y/N] </source>
        <comment>@info:shell</comment>
        <translation>Den Ordner %1 mit allem darin entfernen? [j/N] </translation>
    </message>
    <message>
        <source>y</source>
        <comment>@info:shell the short answer yes</comment>
        <translation>j</translation>
    </message>
    <message>
        <source>yes</source>
        <comment>@info:shell the answer yes</comment>
        <translation>ja</translation>
    </message>
    <message>
        <source>Nothing removed</source>
        <comment>@info:shell</comment>
        <translation>Nichts entfernt</translation>
    </message>
    <message>
        <source>find takes one or more words</source>
        <comment>@info:shell</comment>
        <translation>find erwartet ein oder mehrere Wörter</translation>
    </message>
    <message>
        <source>standard input</source>
        <comment>@info:shell</comment>
        <translation>die Standardeingabe</translation>
    </message>
    <message>
        <source>Standard output is the collection %1 itself, which the shell emptied before ovbookmarks started; an earlier version is in %1.bak</source>
        <comment>@info:shell</comment>
        <translation>Die Standardausgabe ist die Sammlung %1 selbst, die die Shell vor dem Start von ovbookmarks geleert hat; eine frühere Fassung liegt in %1.bak</translation>
    </message>
    <message>
        <source>Standard output is the backup of the collection, %1.bak</source>
        <comment>@info:shell</comment>
        <translation>Die Standardausgabe ist die Sicherungskopie der Sammlung, %1.bak</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1</source>
        <comment>@info:shell</comment>
        <translation>In die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>%1 prints no entries, so it takes no --json</source>
        <comment>@info:shell</comment>
        <translation>%1 gibt keine Einträge aus und nimmt daher kein --json</translation>
    </message>
    <message>
        <source>Usage: ovbookmarks [--file COLLECTION] COMMAND [ARGS]
Commands:
  list                                the bookmarks, one a line: address, title, URL
  tree                                the whole tree
  find WORD...                        bookmarks with every WORD in their title, URL,
                                      comment or tags, in any case
  add URL [--title T] [--folder F] [--comment C] [--tags a,b] [--keyword K]
          [--no-duplicate]            add a bookmark, print its address; a URL already
                                      there is named on stderr (refused with --no-duplicate)
  edit ENTRY [--title T] [--url U] [--comment C] [--tags a,b] [--keyword K]
                                      change an entry; an empty value removes a comment,
                                      the tags or the keyword
  move ENTRY --to F [--position N]    move an entry into F, as its entry N (0 is the first;
                                      at the end without --position)
  mkdir PATH                          make the folders of a path of titles that are missing
  tag ENTRY TAGS [--remove]           add comma-separated tags to a bookmark, or remove them
  remove ENTRY [--yes]                remove an entry; for a folder it asks on a terminal
                                      and needs --yes elsewhere
  import FILE [--into F]              add a browser&apos;s bookmarks file at the end of F
  export FILE [--format html|chromium] [--folder F]
                                      write F (or everything) as a browser&apos;s file
  check                               whether the collection file is sound
FILE - is standard input for import and standard output for export.
ENTRY and F: #ID (an entry&apos;s id, which edits never change), an address like /1/0
(positions, which shift with edits before them) or a path of titles.
--ids adds the id after the address to plain output. --json prints JSON instead,
with every field of each entry, for every command that prints.
Exit status: 0 done, 1 failed, 2 usage error; find, as grep: 0 when a bookmark
matched, 1 when none did, 2 on usage errors and failures.
--version prints the version. COLLECTION defaults to %1.</source>
        <comment>@info:shell</comment>
        <translation>Aufruf: ovbookmarks [--file SAMMLUNG] BEFEHL [ARGUMENTE]
Befehle:
  list                                die Lesezeichen, eines je Zeile: Adresse, Titel, URL
  tree                                der ganze Baum
  find WORT...                        Lesezeichen mit jedem WORT in Titel, URL, Kommentar
                                      oder Schlagwörtern, in beliebiger Schreibung
  add URL [--title T] [--folder O] [--comment K] [--tags a,b] [--keyword S]
          [--no-duplicate]            ein Lesezeichen hinzufügen, seine Adresse ausgeben; eine
                                      schon vorhandene URL wird auf stderr genannt (mit
                                      --no-duplicate abgelehnt)
  edit EINTRAG [--title T] [--url U] [--comment K] [--tags a,b] [--keyword S]
                                      einen Eintrag ändern; ein leerer Wert entfernt einen
                                      Kommentar, die Schlagwörter oder das Kürzel
  move EINTRAG --to O [--position N]  einen Eintrag nach O verschieben, als dessen Eintrag N
                                      (0 ist der erste; ohne --position ans Ende)
  mkdir PFAD                          die fehlenden Ordner eines Pfads aus Titeln anlegen
  tag EINTRAG SCHLAGWÖRTER [--remove] durch Kommas getrennte Schlagwörter zu einem
                                      Lesezeichen hinzufügen oder sie entfernen
  remove EINTRAG [--yes]              einen Eintrag entfernen; bei einem Ordner wird auf
                                      einem Terminal nachgefragt, sonst ist --yes nötig
  import DATEI [--into O]             die Lesezeichendatei eines Browsers am Ende von O hinzufügen
  export DATEI [--format html|chromium] [--folder O]
                                      O (oder alles) als Datei eines Browsers schreiben
  check                               ob die Sammlungsdatei in Ordnung ist
DATEI - ist die Standardeingabe für import und die Standardausgabe für export.
EINTRAG und O: #ID (die Kennung eines Eintrags, die keine Änderung ändert), eine Adresse wie /1/0
(Positionen, die sich mit Änderungen davor verschieben) oder ein Pfad aus Titeln.
--ids fügt der einfachen Ausgabe die Kennung nach der Adresse hinzu. --json gibt stattdessen
JSON aus, mit jedem Feld jedes Eintrags, bei jedem Befehl, der etwas ausgibt.
Rückgabewert: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf; find wie grep: 0, wenn ein
Lesezeichen passte, 1, wenn keines passte, 2 bei falschem Aufruf und Fehlern.
--version gibt die Version aus. SAMMLUNG ist ohne Angabe %1.</translation>
    </message>
    <message>
        <source>another program&apos;s version of %1 was kept as %2</source>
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
    <message>
        <source>  backups                             the backup and the copies kept beside the collection
  restore FILE                        put one of them back; the current file is kept</source>
        <comment>@info:shell</comment>
        <translation>  backups                             die Sicherungskopie und die neben der Sammlung aufbewahrten Kopien
  restore DATEI                       eine davon zurücklegen; die jetzige Datei wird aufbewahrt</translation>
    </message>
</context>
</TS>
