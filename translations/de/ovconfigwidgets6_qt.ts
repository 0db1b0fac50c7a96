<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>OvStandardAction</name>
    <message>
        <source>&amp;Add Bookmark</source>
        <comment>@action</comment>
        <translation>Lesezeichen &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Edit Bookmarks...</source>
        <comment>@action</comment>
        <translation>Lesezeichen &amp;bearbeiten...</translation>
    </message>
</context>
</TS>
