<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TradeRight</name>
    <message>
        <source>No Hong Kong futures trading authority!</source>
        <translation>没有香港期货交易权限！</translation>
    </message>
    <message>
        <source>No Hong Kong stock trading authority!</source>
        <translation>没有香港股票交易权限！</translation>
    </message>
    <message>
        <source>No Chicago Board of Trade authority!</source>
        <translation>没有芝加哥期货交易所交易权限！</translation>
    </message>
    <message>
        <source>No Chicago Mercantile Exchange authority!</source>
        <translation>没有芝加哥商业交易所交易权限！</translation>
    </message>
    <message>
        <source>No COMEX trading authority!</source>
        <translation>没有COMEX交易权限！</translation>
    </message>
    <message>
        <source>No NYMEX trading authority!</source>
        <translation>没有NYMEX交易权限！</translation>
    </message>
    <message>
        <source>No SGX trading authority!</source>
        <translation>没有新加坡交易所交易权限！</translation>
    </message>
    <message>
        <source>No ICE trading authority!</source>
        <translation>没有ICE交易权限！</translation>
    </message>
</context>
</TS>
