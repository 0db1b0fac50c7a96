<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvBookmarkActionMenu</name>
    <message>
        <source>(Untitled folder)</source>
        <comment>@item folder without a title</comment>
        <translation>(Unbenannter Ordner)</translation>
    </message>
</context>
<context>
    <name>OvBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen hier hinzufügen</translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner im Lesezeichen-Editor öffnen</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation>Link-Adresse kopieren</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation>Ein Lesezeichen ohne URL kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichenordner löschen</translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation>Soll der Lesezeichenordner
„%1“ wirklich entfernt werden?</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation>Soll das Lesezeichen
„%1“ wirklich entfernt werden?</translation>
    </message>
</context>
<context>
    <name>OvBookmarkDialog</name>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation>&amp;Neuer Ordner...</translation>
    </message>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen-Eigenschaften</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Mehrere Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner erstellen</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner in %1 erstellen</translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation>Neuer Ordner:</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>This location is already bookmarked in %1.</source>
        <comment>@info %1 is a list of folder names</comment>
        <translation>Diese Adresse ist bereits als Lesezeichen in %1 vorhanden.</translation>
    </message>
</context>
<context>
    <name>OvBookmarkMenu</name>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Tabs als Lesezeichenordner speichern...</translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation>Einen Lesezeichenordner mit allen geöffneten Tabs anlegen</translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Neuer Lesezeichenordner...</translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation>Einen neuen Lesezeichenordner in diesem Menü erstellen</translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichensammlung in einem eigenen Fenster bearbeiten</translation>
    </message>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation>Alle Lesezeichen dieses Ordners in neuen Tabs öffnen</translation>
    </message>
    <message>
        <source>More Bookmarks</source>
        <comment>@action:inmenu the rest of a large folder</comment>
        <translation>Weitere Lesezeichen</translation>
    </message>
</context>
<context>
    <name>OvBookmarkStarAction</name>
    <message>
        <source>Edit This Bookmark</source>
        <comment>@action</comment>
        <translation>Dieses Lesezeichen bearbeiten</translation>
    </message>
    <message>
        <source>This page is bookmarked in %1. Click to edit the bookmark.</source>
        <comment>@info:tooltip</comment>
        <translation>Diese Seite ist als Lesezeichen in %1 vorhanden. Klicken Sie, um das Lesezeichen zu bearbeiten.</translation>
    </message>
    <message>
        <source>Bookmark This Page</source>
        <comment>@action</comment>
        <translation>Lesezeichen für diese Seite hinzufügen</translation>
    </message>
    <message>
        <source>Add a bookmark for this page</source>
        <comment>@info:tooltip</comment>
        <translation>Ein Lesezeichen für diese Seite hinzufügen</translation>
    </message>
    <message>
        <source>There is no page to bookmark.</source>
        <comment>@info</comment>
        <translation>Es gibt keine Seite, für die ein Lesezeichen angelegt werden kann.</translation>
    </message>
</context>
<context>
    <name>OvBookmarkToolBar</name>
    <message>
        <source>More Bookmarks</source>
        <comment>@action:button the rest of a large toolbar folder</comment>
        <translation>Weitere Lesezeichen</translation>
    </message>
    <message>
        <source>Bookmarks Toolbar</source>
        <comment>@title:window</comment>
        <translation>Lesezeichenleiste</translation>
    </message>
</context>
</TS>
