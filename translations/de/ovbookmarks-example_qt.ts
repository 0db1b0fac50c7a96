<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>main</name>
    <message>
        <source>Print the entries of the Bookmarks menu and exit.</source>
        <comment>@info:shell</comment>
        <translation>Die Einträge des Lesezeichen-Menüs ausgeben und beenden.</translation>
    </message>
    <message>
        <source>The XBEL file to use.</source>
        <comment>@info:shell</comment>
        <translation>Die zu verwendende XBEL-Datei.</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <comment>@title:menu</comment>
        <translation>&amp;Lesezeichen</translation>
    </message>
</context>
</TS>
