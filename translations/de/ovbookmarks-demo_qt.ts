<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvDemoCollection</name>
    <message>
        <source>Bookmarks Toolbar</source>
        <comment>@title starter folder</comment>
        <translation>Lesezeichenleiste</translation>
    </message>
    <message>
        <source>Qt Documentation</source>
        <comment>@title starter bookmark</comment>
        <translation>Qt-Dokumentation</translation>
    </message>
    <message>
        <source>CMake</source>
        <comment>@title starter bookmark</comment>
        <translation>CMake</translation>
    </message>
    <message>
        <source>Formats</source>
        <comment>@title starter folder</comment>
        <translation>Formate</translation>
    </message>
    <message>
        <source>XML 1.0</source>
        <comment>@title starter bookmark</comment>
        <translation>XML 1.0</translation>
    </message>
    <message>
        <source>Shared MIME-info</source>
        <comment>@title starter bookmark</comment>
        <translation>Shared MIME-info</translation>
    </message>
    <message>
        <source>Reading</source>
        <comment>@title starter folder</comment>
        <translation>Lesestoff</translation>
    </message>
    <message>
        <source>Wikipedia</source>
        <comment>@title starter bookmark</comment>
        <translation>Wikipedia</translation>
    </message>
    <message>
        <source>Project Gutenberg</source>
        <comment>@title starter bookmark</comment>
        <translation>Projekt Gutenberg</translation>
    </message>
    <message>
        <source>arXiv</source>
        <comment>@title starter bookmark</comment>
        <translation>arXiv</translation>
    </message>
    <message>
        <source>Tools &amp; Reference</source>
        <comment>@title starter folder</comment>
        <translation>Werkzeuge &amp; Nachschlagewerke</translation>
    </message>
    <message>
        <source>Debian Packages</source>
        <comment>@title starter bookmark</comment>
        <translation>Debian-Pakete</translation>
    </message>
    <message>
        <source>C++ Reference</source>
        <comment>@title starter bookmark</comment>
        <translation>C++-Referenz</translation>
    </message>
    <message>
        <source>Example Domain</source>
        <comment>@title starter bookmark</comment>
        <translation>Beispiel-Domain</translation>
    </message>
    <message>
        <source>Qt Project</source>
        <comment>@title starter bookmark</comment>
        <translation>Qt-Projekt</translation>
    </message>
</context>
<context>
    <name>OvDemoWindow</name>
    <message>
        <source>&amp;File</source>
        <comment>@title:menu</comment>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>New &amp;Tab</source>
        <comment>@action:inmenu</comment>
        <translation>Neuer &amp;Tab</translation>
    </message>
    <message>
        <source>New Tab</source>
        <comment>@title:tab</comment>
        <translation>Neuer Tab</translation>
    </message>
    <message>
        <source>&amp;Close Tab</source>
        <comment>@action:inmenu</comment>
        <translation>Tab &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <comment>@action:inmenu</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <comment>@title:menu</comment>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>Navigation</source>
        <comment>@title:window</comment>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Type an address and press Enter</source>
        <comment>@info:placeholder</comment>
        <translation>Adresse eingeben und Eingabetaste drücken</translation>
    </message>
    <message>
        <source>Example Domain</source>
        <comment>@title:tab</comment>
        <translation>Beispiel-Domain</translation>
    </message>
    <message>
        <source>Qt Documentation</source>
        <comment>@title:tab</comment>
        <translation>Qt-Dokumentation</translation>
    </message>
    <message>
        <source>Wikipedia</source>
        <comment>@title:tab</comment>
        <translation>Wikipedia</translation>
    </message>
    <message>
        <source>%1

A plain text stand-in for the page at this address. Bookmark it from the Bookmarks menu; pick a bookmark to open it here, or Ctrl+click or middle-click it to open it in a new tab.</source>
        <comment>@info page text</comment>
        <translation>%1

Ein reiner Text anstelle der Seite unter dieser Adresse. Legen Sie über das Menü „Lesezeichen“ ein Lesezeichen für sie an; wählen Sie ein Lesezeichen, um es hier zu öffnen, oder öffnen Sie es mit Strg+Klick oder einem Mittelklick in einem neuen Tab.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Could not write the picture %1</source>
        <comment>@info:shell</comment>
        <translation>Das Bild %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Bookmarks Demo</source>
        <comment>@title</comment>
        <translation>Lesezeichen-Demo</translation>
    </message>
    <message>
        <source>A small browser-like window around a bookmark collection.</source>
        <comment>@info:shell</comment>
        <translation>Ein kleines browserähnliches Fenster rund um eine Lesezeichensammlung.</translation>
    </message>
    <message>
        <source>Write the window with the bookmarks menu open to &lt;file&gt; (PNG) and exit.</source>
        <comment>@info:shell</comment>
        <translation>Das Fenster mit geöffnetem Lesezeichen-Menü in &lt;Datei&gt; (PNG) schreiben und beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <comment>@info:shell</comment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Write the add-bookmark dialog to &lt;file&gt; (PNG) and exit.</source>
        <comment>@info:shell</comment>
        <translation>Den Dialog „Lesezeichen hinzufügen“ in &lt;Datei&gt; (PNG) schreiben und beenden.</translation>
    </message>
    <message>
        <source>The XBEL file to show; by default the demo&apos;s own collection.</source>
        <comment>@info:shell</comment>
        <translation>Die anzuzeigende XBEL-Datei; ohne Angabe die eigene Sammlung der Demo.</translation>
    </message>
    <message>
        <source>Write the window with its bookmarks toolbar and star to &lt;file&gt; (PNG) and exit.</source>
        <comment>@info:shell</comment>
        <translation>Das Fenster mit seiner Lesezeichenleiste und dem Stern in &lt;Datei&gt; (PNG) schreiben und beenden.</translation>
    </message>
    <message>
        <source>Show the user&apos;s default collection, %1, instead of the demo&apos;s own.</source>
        <comment>@info:shell</comment>
        <translation>Die Standardsammlung des Benutzers, %1, statt der eigenen der Demo zeigen.</translation>
    </message>
</context>
</TS>
