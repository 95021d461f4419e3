<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAlgoTradeView</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>CComboTradeConfirmDialog</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>CEntryOrderWdgt</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>CModifyInputView</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>CNormalOrderWidget</name>
    <message>
        <source>Buy 1：</source>
        <translation>Buy 1:</translation>
    </message>
    <message>
        <source>Sell 1：</source>
        <translation>Sell 1:</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>COrderAnalysisAssist</name>
    <message>
        <source>Inative-algo</source>
        <translation>Inactive-algo</translation>
    </message>
</context>
<context>
    <name>COrderConversion</name>
    <message>
        <source>Inative-algo</source>
        <translation>Inactive-algo</translation>
    </message>
</context>
<context>
    <name>COrderFormUpWidget</name>
    <message>
        <source> Inative-algo</source>
        <translation> Inactive-algo</translation>
    </message>
</context>
<context>
    <name>CTradeConfirmDialog</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>CTradeInputView2</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>LanguageSet</name>
    <message>
        <source>Language Settings：</source>
        <translation>Language Settings:</translation>
    </message>
</context>
<context>
    <name>fontsettingwidget</name>
    <message>
        <source>Font Size：</source>
        <translation>Font Size:</translation>
    </message>
</context>
</TS>
