<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvDeleteCommand</name>
    <message>
        <source>Delete “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ löschen</translation>
    </message>
    <message>
        <source>Delete %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen löschen</translation>
    </message>
</context>
<context>
    <name>OvEditFieldCommand</name>
    <message>
        <source>Rename “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ umbenennen</translation>
    </message>
    <message>
        <source>Change Location of “%1”</source>
        <comment>@action undo step</comment>
        <translation>Adresse von „%1“ ändern</translation>
    </message>
    <message>
        <source>Change Comment of “%1”</source>
        <comment>@action undo step</comment>
        <translation>Kommentar von „%1“ ändern</translation>
    </message>
</context>
<context>
    <name>OvEditMetadataCommand</name>
    <message>
        <source>Change Tags of “%1”</source>
        <comment>@action undo step</comment>
        <translation>Schlagwörter von „%1“ ändern</translation>
    </message>
    <message>
        <source>Change Keyword of “%1”</source>
        <comment>@action undo step</comment>
        <translation>Kürzel von „%1“ ändern</translation>
    </message>
</context>
<context>
    <name>OvEditorCommands</name>
    <message>
        <source>“%1” was skipped: what it changes is no longer in the collection.</source>
        <comment>@info:status</comment>
        <translation>„%1“ wurde übersprungen: Was der Schritt ändert, ist nicht mehr in der Sammlung.</translation>
    </message>
</context>
<context>
    <name>OvEditorLinks</name>
    <message>
        <source>Check &amp;Links</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Links prüfen</translation>
    </message>
    <message>
        <source>Ask the web sites of the selected folder&apos;s bookmarks whether they are still there</source>
        <comment>@info:tooltip</comment>
        <translation>Die Websites der Lesezeichen im gewählten Ordner fragen, ob es sie noch gibt</translation>
    </message>
    <message>
        <source>Select &amp;Broken</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Defekte auswählen</translation>
    </message>
    <message>
        <source>Select the bookmarks the last check found dead</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichen auswählen, die bei der letzten Prüfung nicht erreichbar waren</translation>
    </message>
    <message>
        <source>Use &amp;New Location</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Neue Adresse übernehmen</translation>
    </message>
    <message>
        <source>Give the selected moved bookmarks the location they moved to</source>
        <comment>@info:tooltip</comment>
        <translation>Den gewählten verschobenen Lesezeichen die Adresse geben, unter der sie jetzt zu finden sind</translation>
    </message>
    <message>
        <source>Link Check</source>
        <comment>@title:window</comment>
        <translation>Linkprüfung</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>@title:column</comment>
        <translation>Status</translation>
    </message>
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
        <source>New Location</source>
        <comment>@title:column</comment>
        <translation>Neue Adresse</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>@action:button</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop the link check; what was checked is kept</source>
        <comment>@info:tooltip</comment>
        <translation>Die Linkprüfung anhalten; was schon geprüft ist, bleibt erhalten</translation>
    </message>
    <message>
        <source>Links checked: %1, dead: %2, moved: %3</source>
        <comment>@info:status</comment>
        <translation>Geprüfte Links: %1, nicht erreichbar: %2, verschoben: %3</translation>
    </message>
    <message>
        <source>No bookmark was found dead</source>
        <comment>@info:status</comment>
        <translation>Kein Lesezeichen war nicht erreichbar</translation>
    </message>
    <message>
        <source>No selected bookmark has moved</source>
        <comment>@info:status</comment>
        <translation>Keines der gewählten Lesezeichen ist verschoben</translation>
    </message>
    <message>
        <source>Use New Location</source>
        <comment>@action undo step</comment>
        <translation>Neue Adresse übernehmen</translation>
    </message>
</context>
<context>
    <name>OvEditorModel</name>
    <message>
        <source>The toolbar folder: its entries are shown as the bookmarks toolbar</source>
        <comment>@info:tooltip</comment>
        <translation>Der Werkzeugleisten-Ordner: Seine Einträge erscheinen als Lesezeichen-Werkzeugleiste</translation>
    </message>
    <message>
        <source>Insert “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ einfügen</translation>
    </message>
    <message>
        <source>Insert %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen einfügen</translation>
    </message>
</context>
<context>
    <name>OvEditorWindow</name>
    <message>
        <source>New Bookmark</source>
        <comment>@item default name</comment>
        <translation>Neues Lesezeichen</translation>
    </message>
    <message>
        <source>Insert Bookmark</source>
        <comment>@action undo step</comment>
        <translation>Lesezeichen einfügen</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@item default name</comment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Insert Folder</source>
        <comment>@action undo step</comment>
        <translation>Ordner einfügen</translation>
    </message>
    <message>
        <source>Insert Separator</source>
        <comment>@action undo step</comment>
        <translation>Trennlinie einfügen</translation>
    </message>
    <message>
        <source>Cut “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ ausschneiden</translation>
    </message>
    <message>
        <source>Cut %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen ausschneiden</translation>
    </message>
    <message>
        <source>Paste “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ einfügen</translation>
    </message>
    <message>
        <source>Paste %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen einfügen</translation>
    </message>
    <message>
        <source>%1 bookmarks</source>
        <comment>@item count</comment>
        <translation>%1 Lesezeichen</translation>
    </message>
    <message>
        <source>Top level</source>
        <comment>@item</comment>
        <translation>Oberste Ebene</translation>
    </message>
    <message>
        <source>No duplicates found.</source>
        <comment>@info:status</comment>
        <translation>Keine Duplikate gefunden.</translation>
    </message>
    <message>
        <source>%1 locations are bookmarked more than once.</source>
        <comment>@info:status</comment>
        <translation>%1 Adressen sind mehrfach als Lesezeichen gespeichert.</translation>
    </message>
    <message>
        <source>The bookmarks were changed outside the editor and loaded again.</source>
        <comment>@info:status</comment>
        <translation>Die Lesezeichen wurden außerhalb des Editors geändert und neu geladen.</translation>
    </message>
    <message>
        <source>%1 – Bookmark Editor</source>
        <comment>@title:window file</comment>
        <translation>%1 – Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>%1 – %2 Bookmark Editor</source>
        <comment>@title:window file, program</comment>
        <translation>%1 – %2 – Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>%1 does not exist yet. It is created with the first change.</source>
        <comment>@info:status</comment>
        <translation>%1 existiert noch nicht. Die Datei wird mit der ersten Änderung angelegt.</translation>
    </message>
    <message>
        <source>%1 could not be read completely. What could be read is shown; the file itself is kept as a copy next to it when the first change is saved.</source>
        <comment>@info</comment>
        <translation>%1 konnte nicht vollständig gelesen werden. Angezeigt wird, was sich lesen ließ; die Datei selbst wird beim Speichern der ersten Änderung als Kopie daneben aufbewahrt.</translation>
    </message>
    <message>
        <source>%1 could not be read. It is left as it is, and no changes can be made to it here.</source>
        <comment>@info</comment>
        <translation>%1 konnte nicht gelesen werden. Die Datei bleibt, wie sie ist, und kann hier nicht geändert werden.</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>@action:inmenu undo prefix</comment>
        <translation>Rückgängig:</translation>
    </message>
    <message>
        <source>Redo</source>
        <comment>@action:inmenu redo prefix</comment>
        <translation>Wiederholen:</translation>
    </message>
    <message>
        <source>New &amp;Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Neues &amp;Lesezeichen</translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Neuer &amp;Ordner</translation>
    </message>
    <message>
        <source>New &amp;Separator</source>
        <comment>@action:inmenu</comment>
        <translation>Neue &amp;Trennlinie</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <comment>@action:inmenu</comment>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move D&amp;own</source>
        <comment>@action:inmenu</comment>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move &amp;Into Folder Above</source>
        <comment>@action:inmenu</comment>
        <translation>In den Ordner &amp;darüber</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <comment>@action:inmenu</comment>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Sort Folder by Name</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner nach &amp;Namen sortieren</translation>
    </message>
    <message>
        <source>Set as &amp;Toolbar Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Als &amp;Werkzeugleisten-Ordner festlegen</translation>
    </message>
    <message>
        <source>Find &amp;Duplicates</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Duplikate suchen</translation>
    </message>
    <message>
        <source>&amp;Open in Browser</source>
        <comment>@action:inmenu</comment>
        <translation>Im &amp;Browser öffnen</translation>
    </message>
    <message>
        <source>Add a bookmark after the selected entry</source>
        <comment>@info:tooltip</comment>
        <translation>Ein Lesezeichen nach dem ausgewählten Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Move the selection to the end of the folder just above it</source>
        <comment>@info:tooltip</comment>
        <translation>Die Auswahl ans Ende des Ordners direkt darüber verschieben</translation>
    </message>
    <message>
        <source>List the bookmarks that share their location with another one</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichen auflisten, deren Adresse auch ein anderes hat</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>@title:menu</comment>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>@title:menu</comment>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <comment>@title:menu</comment>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Organize</source>
        <comment>@title:menu</comment>
        <translation>&amp;Ordnen</translation>
    </message>
    <message>
        <source>Main Toolbar</source>
        <comment>@title:window</comment>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <comment>@label:textbox</comment>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Location:</source>
        <comment>@label:textbox</comment>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Comment:</source>
        <comment>@label:textbox</comment>
        <translation>&amp;Kommentar:</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <comment>@title:window</comment>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Location</source>
        <comment>@title:column</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>@title:column</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>&amp;Import Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen &amp;importieren...</translation>
    </message>
    <message>
        <source>Export as &amp;HTML...</source>
        <comment>@action:inmenu</comment>
        <translation>Als &amp;HTML exportieren...</translation>
    </message>
    <message>
        <source>Export for &amp;Chromium...</source>
        <comment>@action:inmenu</comment>
        <translation>Für &amp;Chromium exportieren...</translation>
    </message>
    <message>
        <source>Add the bookmarks of a browser&apos;s file at the end of the selected folder</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichen aus der Datei eines Browsers am Ende des ausgewählten Ordners hinzufügen</translation>
    </message>
    <message>
        <source>Write the selected folder, or all bookmarks, as a file every browser imports</source>
        <comment>@info:tooltip</comment>
        <translation>Den ausgewählten Ordner oder alle Lesezeichen als Datei schreiben, die jeder Browser importiert</translation>
    </message>
    <message>
        <source>Write the selected folder, or all bookmarks, as a Chromium bookmarks file</source>
        <comment>@info:tooltip</comment>
        <translation>Den ausgewählten Ordner oder alle Lesezeichen als Lesezeichendatei für Chromium schreiben</translation>
    </message>
    <message>
        <source>Import Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen importieren</translation>
    </message>
    <message>
        <source>Browser bookmark files (*.html *.htm *.json *.jsonlz4 Bookmarks);;All files (*)</source>
        <comment>@item:inlistbox file dialog filters</comment>
        <translation>Lesezeichendateien von Browsern (*.html *.htm *.json *.jsonlz4 Bookmarks);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 could not be imported: %2</source>
        <comment>@info file, reason</comment>
        <translation>%1 konnte nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>Import 1 Bookmark</source>
        <comment>@action undo step</comment>
        <translation>1 Lesezeichen importieren</translation>
    </message>
    <message>
        <source>Import %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen importieren</translation>
    </message>
    <message>
        <source>Export as HTML</source>
        <comment>@title:window</comment>
        <translation>Als HTML exportieren</translation>
    </message>
    <message>
        <source>Export for Chromium</source>
        <comment>@title:window</comment>
        <translation>Für Chromium exportieren</translation>
    </message>
    <message>
        <source>HTML files (*.html *.htm);;All files (*)</source>
        <comment>@item:inlistbox file dialog filters</comment>
        <translation>HTML-Dateien (*.html *.htm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Chromium bookmarks (Bookmarks *.json);;All files (*)</source>
        <comment>@item:inlistbox file dialog filters</comment>
        <translation>Chromium-Lesezeichen (Bookmarks *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 is the file of this collection; export to another file.</source>
        <comment>@info file</comment>
        <translation>%1 ist die Datei dieser Sammlung; bitte in eine andere Datei exportieren.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <comment>@info file, reason</comment>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <comment>@info:status file</comment>
        <translation>Nach %1 exportiert.</translation>
    </message>
    <message>
        <source>Open %1 bookmarks at once?</source>
        <comment>@info</comment>
        <translation>%1 Lesezeichen auf einmal öffnen?</translation>
    </message>
    <message>
        <source>&amp;Open All</source>
        <comment>@action:button</comment>
        <translation>Alle ö&amp;ffnen</translation>
    </message>
    <message>
        <source>%1 locations were not opened: they work only inside a browser.</source>
        <comment>@info:status</comment>
        <translation>%1 Adressen wurden nicht geöffnet: Sie funktionieren nur in einem Browser.</translation>
    </message>
    <message>
        <source>Try &amp;Saving Again</source>
        <comment>@action:inmenu</comment>
        <translation>Erneut zu &amp;speichern versuchen</translation>
    </message>
    <message>
        <source>Not saved</source>
        <comment>@info:status</comment>
        <translation>Nicht gespeichert</translation>
    </message>
    <message>
        <source>Saved.</source>
        <comment>@info:status</comment>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>The bookmarks could not be saved to %1.</source>
        <comment>@info:status</comment>
        <translation>Die Lesezeichen konnten nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>The last change could not be saved to %1. It stays here while the editor is open; the next change, or File › Try Saving Again, saves it.</source>
        <comment>@info:tooltip</comment>
        <translation>Die letzte Änderung konnte nicht in %1 gespeichert werden. Sie bleibt hier erhalten, solange der Editor offen ist; die nächste Änderung oder Datei › Erneut zu speichern versuchen speichert sie.</translation>
    </message>
    <message>
        <source>Another program saved the bookmarks at the same time; the version not shown here was kept as %1.</source>
        <comment>@info:status</comment>
        <translation>Ein anderes Programm hat die Lesezeichen zur selben Zeit gespeichert; die hier nicht gezeigte Fassung wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Other version kept as %1</source>
        <comment>@info:status</comment>
        <translation>Andere Fassung als %1 aufbewahrt</translation>
    </message>
    <message>
        <source>The last changes could not be saved to %1. Closing the editor loses them.</source>
        <comment>@info</comment>
        <translation>Die letzten Änderungen konnten nicht in %1 gespeichert werden. Wird der Editor geschlossen, gehen sie verloren.</translation>
    </message>
    <message>
        <source>Try &amp;Saving Again</source>
        <comment>@action:button</comment>
        <translation>Erneut zu &amp;speichern versuchen</translation>
    </message>
    <message>
        <source>&amp;Close Without Saving</source>
        <comment>@action:button</comment>
        <translation>Ohne Speichern &amp;schließen</translation>
    </message>
    <message>
        <source>Search names, locations, comments, tags and keywords</source>
        <comment>@info:placeholder</comment>
        <translation>Namen, Adressen, Kommentare, Schlagwörter und Kürzel durchsuchen</translation>
    </message>
    <message>
        <source>Separated by commas</source>
        <comment>@info:placeholder</comment>
        <translation>Durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Typed in a browser&apos;s address line, opens this bookmark</source>
        <comment>@info:placeholder</comment>
        <translation>In die Adresszeile eines Browsers getippt, öffnet es dieses Lesezeichen</translation>
    </message>
    <message>
        <source>T&amp;ags:</source>
        <comment>@label:textbox</comment>
        <translation>&amp;Schlagwörter:</translation>
    </message>
    <message>
        <source>&amp;Keyword:</source>
        <comment>@label:textbox</comment>
        <translation>K&amp;ürzel:</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Count http and https, and a trailing slash, as the same</source>
        <comment>@option:check</comment>
        <translation>http und https sowie einen abschließenden Schrägstrich als gleich ansehen</translation>
    </message>
    <message>
        <source>&amp;Remove Duplicates, Keep First</source>
        <comment>@action:button</comment>
        <translation>Duplikate &amp;entfernen, erstes behalten</translation>
    </message>
    <message>
        <source>Delete all but the first bookmark of each location listed, in one step that can be undone</source>
        <comment>@info:tooltip</comment>
        <translation>Von jeder aufgeführten Adresse alle Lesezeichen außer dem ersten löschen, in einem Schritt, der sich rückgängig machen lässt</translation>
    </message>
    <message>
        <source>Remove %1 Duplicates</source>
        <comment>@action undo step</comment>
        <translation>%1 Duplikate entfernen</translation>
    </message>
    <message>
        <source>Search bookmarks</source>
        <comment>@info accessible name</comment>
        <translation>Lesezeichen durchsuchen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>@info accessible name</comment>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Selected entry</source>
        <comment>@info accessible name</comment>
        <translation>Ausgewählter Eintrag</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <comment>@title:menu</comment>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Columns</source>
        <comment>@title:menu</comment>
        <translation>&amp;Spalten</translation>
    </message>
</context>
<context>
    <name>OvMoveCommand</name>
    <message>
        <source>Move “%1”</source>
        <comment>@action undo step</comment>
        <translation>„%1“ verschieben</translation>
    </message>
    <message>
        <source>Move %1 Bookmarks</source>
        <comment>@action undo step</comment>
        <translation>%1 Lesezeichen verschieben</translation>
    </message>
</context>
<context>
    <name>OvSortCommand</name>
    <message>
        <source>Sort the Top Level by Name</source>
        <comment>@action undo step</comment>
        <translation>Oberste Ebene nach Namen sortieren</translation>
    </message>
    <message>
        <source>Sort “%1” by Name</source>
        <comment>@action undo step</comment>
        <translation>„%1“ nach Namen sortieren</translation>
    </message>
</context>
<context>
    <name>OvToolbarCommand</name>
    <message>
        <source>Set “%1” as Toolbar Folder</source>
        <comment>@action undo step</comment>
        <translation>„%1“ als Werkzeugleisten-Ordner festlegen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Bookmark Editor</source>
        <comment>@title</comment>
        <translation>Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>Organise a bookmark collection.</source>
        <comment>@info:shell</comment>
        <translation>Eine Lesezeichensammlung ordnen.</translation>
    </message>
    <message>
        <source>The name of the program that asked for the editor.</source>
        <comment>@info:shell</comment>
        <translation>Der Name des Programms, das den Editor aufruft.</translation>
    </message>
    <message>
        <source>caption</source>
        <comment>@info:shell</comment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Hide the commands that open bookmarks.</source>
        <comment>@info:shell</comment>
        <translation>Die Befehle ausblenden, die Lesezeichen öffnen.</translation>
    </message>
    <message>
        <source>Select the entry at &lt;address&gt;, such as /0/2.</source>
        <comment>@info:shell</comment>
        <translation>Den Eintrag an der &lt;Stelle&gt; auswählen, etwa /0/2.</translation>
    </message>
    <message>
        <source>address</source>
        <comment>@info:shell</comment>
        <translation>Stelle</translation>
    </message>
    <message>
        <source>Write the window to &lt;file&gt; (PNG) and exit.</source>
        <comment>@info:shell</comment>
        <translation>Das Fenster in &lt;Datei&gt; (PNG) schreiben und beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <comment>@info:shell</comment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>The XBEL file to edit; by default the user&apos;s collection, %1.</source>
        <comment>@info:shell</comment>
        <translation>Die zu bearbeitende XBEL-Datei; ohne Angabe die eigene Sammlung, %1.</translation>
    </message>
    <message>
        <source>Only one file can be edited at a time.</source>
        <comment>@info:shell</comment>
        <translation>Es kann nur eine Datei auf einmal bearbeitet werden.</translation>
    </message>
    <message>
        <source>Could not write the picture %1</source>
        <comment>@info:shell</comment>
        <translation>Das Bild %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Start with the bookmarks that share a location listed.</source>
        <comment>@info:shell</comment>
        <translation>Mit der Liste der Lesezeichen beginnen, die sich eine Adresse teilen.</translation>
    </message>
</context>
</TS>
