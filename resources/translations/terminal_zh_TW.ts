<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>TradeRight</name>
    <message>
        <source>No Hong Kong futures trading authority!</source>
        <translation>沒有香港期貨交易權限！</translation>
    </message>
    <message>
        <source>No Hong Kong stock trading authority!</source>
        <translation>沒有香港股票交易權限！</translation>
    </message>
    <message>
        <source>No Chicago Board of Trade authority!</source>
        <translation>沒有芝加哥期貨交易所交易權限！</translation>
    </message>
    <message>
        <source>No Chicago Mercantile Exchange authority!</source>
        <translation>沒有芝加哥商業交易所交易權限！</translation>
    </message>
    <message>
        <source>No COMEX trading authority!</source>
        <translation>沒有COMEX交易權限！</translation>
    </message>
    <message>
        <source>No NYMEX trading authority!</source>
        <translation>沒有NYMEX交易權限！</translation>
    </message>
    <message>
        <source>No SGX trading authority!</source>
        <translation>沒有新加坡交易所交易權限！</translation>
    </message>
    <message>
        <source>No ICE trading authority!</source>
        <translation>沒有ICE交易權限！</translation>
    </message>
</context>
</TS>
