<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Birthday</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
</TS>
