<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AccountViewA</name>
    <message>
        <source>Intial Trade Limit</source>
        <translation>Initial Trade Limit</translation>
    </message>
</context>
<context>
    <name>CAlgoTradeView</name>
    <message>
        <source>Toler</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>The valid date is a holiday!</translation>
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
    <name>CContractInfo</name>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>Minimum Fluctuation</translation>
    </message>
</context>
<context>
    <name>CContractinDiglog</name>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>Minimum Fluctuation</translation>
    </message>
</context>
<context>
    <name>CDailyTableWidget</name>
    <message>
        <source>Volumn%</source>
        <translation>Volume%</translation>
    </message>
</context>
<context>
    <name>CDrawTradingTradeWdgt</name>
    <message>
        <source>Colse All</source>
        <translation>Close All</translation>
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
    <name>CHistoryQueryCondit</name>
    <message>
        <source>Save Historyorder</source>
        <translation>Save History Orders</translation>
    </message>
</context>
<context>
    <name>CHKSockModle</name>
    <message>
        <source>Volumn %</source>
        <translation>Volume %</translation>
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
        <source>Cancel Selected</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source> Inative-algo</source>
        <translation> Inactive-algo</translation>
    </message>
</context>
<context>
    <name>CSoftwareUpdateView</name>
    <message>
        <source>Lastest Version</source>
        <translation>Latest Version</translation>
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
    <message>
        <source>Vaild date is holiday!</source>
        <translation>The valid date is a holiday!</translation>
    </message>
</context>
<context>
    <name>CUSQuoteCondit</name>
    <message>
        <source>Intrest Rate</source>
        <translation>Interest Rate</translation>
    </message>
</context>
<context>
    <name>GeneralSetView</name>
    <message>
        <source>Auto Screem Lock:</source>
        <translation>Auto Screen Lock:</translation>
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
    <name>SettingWidget</name>
    <message>
        <source>The two inputed passwords are inconsistent!</source>
        <translation>The two passwords entered do not match!</translation>
    </message>
</context>
<context>
    <name>SingleTradeInputView</name>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>The valid date is a holiday!</translation>
    </message>
</context>
<context>
    <name>SkinSetView</name>
    <message>
        <source>Dark Bule</source>
        <translation>Dark Blue</translation>
    </message>
    <message>
        <source>Light Bule</source>
        <translation>Light Blue</translation>
    </message>
</context>
<context>
    <name>TradeInputSet</name>
    <message>
        <source>Auto clear order containt after order placed</source>
        <translation>Auto clear order content after order placed</translation>
    </message>
</context>
<context>
    <name>fontsettingwidget</name>
    <message>
        <source>Font Size：</source>
        <translation>Font Size:</translation>
    </message>
</context>
<context>
    <name>CandlestickChartWidget</name>
    <message>
        <source> hand</source>
        <translation> lot</translation>
    </message>
    <message>
        <source>hand</source>
        <translation> lot</translation>
    </message>
</context>
<context>
    <name>ChartsView</name>
    <message>
        <source> hand</source>
        <translation> lot</translation>
    </message>
    <message>
        <source>hand</source>
        <translation> lot</translation>
    </message>
</context>
</TS>
