<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CNavigateBar</name>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>闪电</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>CStatusBar</name>
    <message>
        <source>Trade Server</source>
        <translation>交易服务器</translation>
    </message>
    <message>
        <source>Quote Server</source>
        <translation>行情服务器</translation>
    </message>
    <message>
        <source>Message Bus</source>
        <translation>消息总线</translation>
    </message>
</context>
<context>
    <name>CTitleBar</name>
    <message>
        <source>Not Login</source>
        <translation>未登录</translation>
    </message>
    <message>
        <source>Save Default Layout</source>
        <translation>保存默认布局</translation>
    </message>
    <message>
        <source>Load Default Layout</source>
        <translation>加载默认布局</translation>
    </message>
</context>
<context>
    <name>CTodoListDialog</name>
    <message>
        <source>Announcement</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>上一条</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一条</translation>
    </message>
</context>
<context>
    <name>ScreemLockWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Client is locked</source>
        <translation>客户端已锁定</translation>
    </message>
    <message>
        <source>account</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Configuration read error</source>
        <translation>配置读取错误</translation>
    </message>
    <message>
        <source>The account is empty, please re-enter</source>
        <translation>账号为空，请重新输入</translation>
    </message>
    <message>
        <source>The password is empty, please re-enter</source>
        <translation>密码为空，请重新输入</translation>
    </message>
    <message>
        <source>The Version number is empty</source>
        <translation>版本号为空</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Password error, please re-enter</source>
        <translation>密码错误，请重新输入</translation>
    </message>
</context>
<context>
    <name>UploadLogView</name>
    <message>
        <source>Log Upload</source>
        <translation>日志上传</translation>
    </message>
    <message>
        <source>date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>WexoClientMainWindow</name>
    <message>
        <source>Your trading account(%1) is currently in a inactive status, the functions for fund withdrawal will be restricted. You can reactivate your account by using the mobile application. For help, please contact our customer service by telephone or e-mail.</source>
        <translation>您的交易账户(%1)目前处于非活跃状态，资金提取功能将受到限制。您可以通过手机应用程序重新激活账户。如需帮助，请通过电话或电子邮件联系我们的客户服务。</translation>
    </message>
    <message>
        <source>Do you want to delete expired WatchLists?</source>
        <translation>是否删除已过期的自选合约？</translation>
    </message>
</context>
<context>
    <name>AccountLineView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CAboutView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>《CorvuPro Document》</source>
        <translation>《CorvuPro 使用手册》</translation>
    </message>
    <message>
        <source>《CorvuLite Document》</source>
        <translation>《CorvuLite 使用手册》</translation>
    </message>
</context>
<context>
    <name>CComboTradeConfirmDialog</name>
    <message>
        <source>Order Confirm</source>
        <translation>订单确认</translation>
    </message>
    <message>
        <source>Combo Order Confirm</source>
        <translation>组合订单确认</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>EndDate</source>
        <translation>截止日期</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>长沽/短沽</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>开平</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
</context>
<context>
    <name>CCommonDateEdit</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>yyyy-M-d</source>
        <translation>yyyy-M-d</translation>
    </message>
</context>
<context>
    <name>CTradeConfirmDialog</name>
    <message>
        <source>Order Confirm</source>
        <translation>订单确认</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>EndDate</source>
        <translation>截止日期</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>长沽/短沽</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盘前/盘后</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>开平</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
</context>
<context>
    <name>ComboTradeConfirmItemDelegate</name>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>CommonLineView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Go Purchase</source>
        <translation>去购买</translation>
    </message>
</context>
<context>
    <name>QuoteStatusView</name>
    <message>
        <source>Premium/Discount:</source>
        <translation>溢价/折价:</translation>
    </message>
</context>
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
<context>
    <name>UiMarketDataManage</name>
    <message>
        <source>Since you have logged in to other devices(%1), %2 the real-time quotation of this device has been degraded. If you need to recover, please log in again after exiting the software.</source>
        <translation>由于您已在其他设备(%1)登录，本设备%2实时行情已被降级。如需恢复，请退出软件后重新登录。</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>some</source>
        <translation>部分</translation>
    </message>
</context>
<context>
    <name>UiMsgNotifyManage</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Exit the program?</source>
        <translation>确定退出程序？</translation>
    </message>
    <message>
        <source>Inactive Order</source>
        <translation>失效订单</translation>
    </message>
    <message>
        <source>Active Order</source>
        <translation>生效订单</translation>
    </message>
    <message>
        <source>Cancel all order</source>
        <translation>撤销全部订单</translation>
    </message>
    <message>
        <source>Cancel all order?</source>
        <translation>确定撤销全部订单？</translation>
    </message>
    <message>
        <source>Set all order Inactive?</source>
        <translation>确定将全部订单设为失效？</translation>
    </message>
    <message>
        <source>Set all order Active?</source>
        <translation>确定将全部订单设为生效？</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>The %1 quote on your device is delayed for at least 15 minutes. Do you confirm that you still want to send it out?</source>
        <translation>您设备上%1的行情至少延迟15分钟，是否确认仍要发出？</translation>
    </message>
    <message>
        <source>Deal order %1 abnormal. error code:%2, error message:%3</source>
        <translation>订单%1异常。错误码：%2，错误信息：%3</translation>
    </message>
    <message>
        <source>Error code:%1, error message:%2</source>
        <translation>错误码：%1，错误信息：%2</translation>
    </message>
</context>
<context>
    <name>CUILoginManage</name>
    <message>
        <source>Connecting service, please log in again!</source>
        <translation>正在连接服务，请重新登录！</translation>
    </message>
    <message>
        <source>Session timed out, please log in again!</source>
        <translation>会话超时，请重新登录！</translation>
    </message>
    <message>
        <source>Your customer number has been forced offline!</source>
        <translation>您的客户号已被强制下线！</translation>
    </message>
</context>
<context>
    <name>COrderMsgAnalysisManage</name>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排队</translation>
    </message>
    <message>
        <source>Part Fill</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已撤单</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>Approval</source>
        <translation>审批中</translation>
    </message>
    <message>
        <source>Account is empty!</source>
        <translation>账户为空！</translation>
    </message>
    <message>
        <source>Operatorflag is empty!</source>
        <translation>操作标志为空！</translation>
    </message>
    <message>
        <source>Symbol is empty!</source>
        <translation>代码为空！</translation>
    </message>
    <message>
        <source>Quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>Runner is empty!</source>
        <translation>下单人为空！</translation>
    </message>
    <message>
        <source>Exchange is empty!</source>
        <translation>交易所为空！</translation>
    </message>
    <message>
        <source>Principaltype is empty!</source>
        <translation>委托类型为空！</translation>
    </message>
    <message>
        <source>instruction1 error!</source>
        <translation>指令字错误！</translation>
    </message>
    <message>
        <source>AlgoCmd error!</source>
        <translation>算法指令错误！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差价必须大于0！</translation>
    </message>
    <message>
        <source>OrderNo is empty!</source>
        <translation>订单号为空！</translation>
    </message>
    <message>
        <source>Quantity invalid!</source>
        <translation>数量无效！</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>Symbol is empty</source>
        <translation>代码为空</translation>
    </message>
    <message>
        <source>Exchange is empty</source>
        <translation>交易所为空</translation>
    </message>
    <message>
        <source>Quantity is empty</source>
        <translation>数量为空</translation>
    </message>
    <message>
        <source>No current contract is known for %1: the order was not sent.</source>
        <translation>未知 %1 的当前合约：订单未发送。</translation>
    </message>
</context>
<context>
    <name>COrderAnalysisAssist</name>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Deposit</source>
        <translation>存入</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>取出</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>解冻</translation>
    </message>
    <message>
        <source>Inative-algo</source>
        <translation>未激活-算法</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
</context>
<context>
    <name>CUIOrderDataManage</name>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>Unable to get clientId!</source>
        <translation>无法获取客户号！</translation>
    </message>
    <message>
        <source>Active account: %1 OrderNo:%2</source>
        <translation>激活 账户：%1 订单号：%2</translation>
    </message>
    <message>
        <source>Inactive account: %1 OrderNo:%2</source>
        <translation>停用 账户：%1 订单号：%2</translation>
    </message>
    <message>
        <source>Cannot modify the order without the SpreadTable parameter!</source>
        <translation>缺少价位表参数，无法改单！</translation>
    </message>
    <message>
        <source>History query failed. error code:%1, error message:%2</source>
        <translation>历史查询失败。错误码：%1，错误信息：%2</translation>
    </message>
</context>
<context>
    <name>PositionOperate</name>
    <message>
        <source>The working orders of %1 could not be read in time.</source>
        <translation>未能及时读取 %1 的挂单。</translation>
    </message>
    <message>
        <source>%1 Nothing was sent.</source>
        <translation>%1未发送任何订单。</translation>
    </message>
    <message>
        <source>The symbol or account changed while the question was open (%1, account %2; now %3, account %4).</source>
        <translation>询问期间代码或账户已改变（%1，账户 %2；现为 %3，账户 %4）。</translation>
    </message>
    <message>
        <source>The position in %1 changed while the question was open: it was %2, it is now %3. A new press is sized from the position now.</source>
        <translation>询问期间 %1 的持仓已改变：原为%2，现为%3。再次操作将按当前持仓下单。</translation>
    </message>
    <message>
        <source>flat</source>
        <translation>无持仓</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed to obtain user login info. Please check it.</source>
        <translation>获取用户登录信息失败，请检查。</translation>
    </message>
    <message>
        <source>reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>close</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>long</source>
        <translation>多头</translation>
    </message>
    <message>
        <source>short</source>
        <translation>空头</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买</translation>
    </message>
    <message>
        <source>Current position:%1 %2. Current long quantity %3 and short quantity %4 don&apos;t deal yet. 
Are you sure to %5 current position?</source>
        <translation>当前持仓：%1 %2。当前买入数量 %3 和卖出数量 %4 尚未成交。
确定要%5当前持仓吗？</translation>
    </message>
    <message>
        <source>Position quantity is zero.</source>
        <translation>持仓数量为零。</translation>
    </message>
    <message>
        <source>%1 1 price is invalid. Can not %2 the position.</source>
        <translation>%1一价无效，无法%2持仓。</translation>
    </message>
    <message>
        <source>Failed to set price. Maybe the quote data is invalid.</source>
        <translation>设置价格失败，行情数据可能无效。</translation>
    </message>
</context>
<context>
    <name>COrderConversion</name>
    <message>
        <source>Order price deviates from the market price by more than %1 times, do you want to confirm that it still needs to be sent?</source>
        <translation>委托价偏离市价超过%1倍，确定仍要发送吗？</translation>
    </message>
    <message>
        <source>The price deviates from the set warning value. Are you sure you want to continue placing the order?</source>
        <translation>价格偏离设定的警示值，确定要继续下单吗？</translation>
    </message>
    <message>
        <source>The order quantity deviates from the set warning value. Are you sure you want to continue placing the order?</source>
        <translation>下单数量偏离设定的警示值，确定要继续下单吗？</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排队</translation>
    </message>
    <message>
        <source>Partial Filled</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已撤单</translation>
    </message>
    <message>
        <source>Inative-algo</source>
        <translation>未激活-算法</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>当日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤单前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日期前有效</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市价单</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追踪止损</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止损限价</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止损市价</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二择一</translation>
    </message>
    <message>
        <source>MIT</source>
        <translation>MIT</translation>
    </message>
    <message>
        <source>LIT</source>
        <translation>LIT</translation>
    </message>
    <message>
        <source>TSTP</source>
        <translation>TSTP</translation>
    </message>
    <message>
        <source>TSTL</source>
        <translation>TSTL</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升触发</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌触发</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source> Inactive</source>
        <translation> 未生效</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>竞价盘</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盘</translation>
    </message>
    <message>
        <source>LO(Enhanced)</source>
        <translation>增强限价单</translation>
    </message>
    <message>
        <source>Book Trade</source>
        <translation>登记成交</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>NewInfoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>OpenAndColsePosition</name>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>CLoginDialog</name>
    <message>
        <source>Configuration read error</source>
        <translation>配置读取错误</translation>
    </message>
    <message>
        <source>The clientID is empty, please re-enter</source>
        <translation>客户号为空，请重新输入</translation>
    </message>
    <message>
        <source>The password is empty, please re-enter</source>
        <translation>密码为空，请重新输入</translation>
    </message>
    <message>
        <source>The Version number is empty</source>
        <translation>版本号为空</translation>
    </message>
    <message>
        <source>Please change the password.</source>
        <translation>请修改密码。</translation>
    </message>
    <message>
        <source>The password is about to expire, please change the password.</source>
        <translation>密码即将过期，请修改密码。</translation>
    </message>
    <message>
        <source>Change password successfully, please login again.</source>
        <translation>修改密码成功，请重新登录。</translation>
    </message>
    <message>
        <source>Reset password successfully, please check.</source>
        <translation>重置密码成功，请查收。</translation>
    </message>
    <message>
        <source>The password has expired, please change the password</source>
        <translation>密码已过期，请修改密码</translation>
    </message>
    <message>
        <source>Verification code cannot be empty</source>
        <translation>验证码不能为空</translation>
    </message>
    <message>
        <source>New password cannot be empty!</source>
        <translation>新密码不能为空！</translation>
    </message>
    <message>
        <source>confirm password can not be blank!</source>
        <translation>确认密码不能为空！</translation>
    </message>
    <message>
        <source>The two passwords entered are inconsistent!</source>
        <translation>两次输入的密码不一致！</translation>
    </message>
    <message>
        <source>Password should be 8-16 digits</source>
        <translation>密码应为8-16位</translation>
    </message>
    <message>
        <source>Spaces not allowed in Password!</source>
        <translation>密码中不允许有空格！</translation>
    </message>
    <message>
        <source>The password must contains numbers, letters and special characters at the same time!</source>
        <translation>密码必须同时包含数字、字母和特殊字符！</translation>
    </message>
    <message>
        <source>ClientID cannot be empty</source>
        <translation>客户号不能为空</translation>
    </message>
    <message>
        <source>Email </source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Phone number </source>
        <translation>手机号</translation>
    </message>
    <message>
        <source>cannot be empty</source>
        <translation>不能为空</translation>
    </message>
    <message>
        <source>You have successfully logged in, you cannot cancel.</source>
        <translation>您已成功登录，无法取消。</translation>
    </message>
    <message>
        <source>Connecting service, please log in again!</source>
        <translation>正在连接服务，请重新登录！</translation>
    </message>
    <message>
        <source>buy service</source>
        <translation>购买服务</translation>
    </message>
</context>
<context>
    <name>CMainLoginWidget</name>
    <message>
        <source>Input clientID</source>
        <translation>请输入客户号</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Reset password</source>
        <translation>重置密码</translation>
    </message>
    <message>
        <source>Your account is logged in other devices!</source>
        <translation>您的账号已在其他设备登录！</translation>
    </message>
    <message>
        <source>I agree to </source>
        <translation>我已阅读并同意</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隐私政策》</translation>
    </message>
    <message>
        <source>and</source>
        <translation>和</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>《服务条款》</translation>
    </message>
    <message>
        <source>Terms </source>
        <translation>《服务条款</translation>
    </message>
    <message>
        <source>of Service</source>
        <translation>》</translation>
    </message>
    <message>
        <source>Please read and agree to the privacy policy and service agreement</source>
        <translation>请阅读并同意隐私政策和服务协议</translation>
    </message>
</context>
<context>
    <name>CCheckTokenWidget</name>
    <message>
        <source>Input verification code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>验证</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登录</translation>
    </message>
</context>
<context>
    <name>CLoggingInWidget</name>
    <message>
        <source>Logging in...</source>
        <translation>正在登录...</translation>
    </message>
    <message>
        <source>Cancel Login</source>
        <translation>取消登录</translation>
    </message>
</context>
<context>
    <name>CModifyPasswordWidget</name>
    <message>
        <source>Input old password</source>
        <translation>请输入旧密码</translation>
    </message>
    <message>
        <source>Input new password</source>
        <translation>请输入新密码</translation>
    </message>
    <message>
        <source>Please enter the new password again</source>
        <translation>请再次输入新密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登录</translation>
    </message>
</context>
<context>
    <name>CResetPwdWidget</name>
    <message>
        <source>Input clientID</source>
        <translation>请输入客户号</translation>
    </message>
    <message>
        <source>Input phone number</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>Input email</source>
        <translation>请输入邮箱</translation>
    </message>
    <message>
        <source>Reset password via email</source>
        <translation>通过邮箱重置密码</translation>
    </message>
    <message>
        <source>Reset password via phone</source>
        <translation>通过手机重置密码</translation>
    </message>
    <message>
        <source>Reset password</source>
        <translation>重置密码</translation>
    </message>
    <message>
        <source>Return login</source>
        <translation>返回登录</translation>
    </message>
</context>
<context>
    <name>BrokerViewA</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>BrokerViewB</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CBBCDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢价</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>行使价</translation>
    </message>
    <message>
        <source>BEP</source>
        <translation>打和点</translation>
    </message>
    <message>
        <source>Moneyness</source>
        <translation>价内/价外</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街货量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>Leverage</source>
        <translation>杠杆比率</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街货比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>换股比率</translation>
    </message>
    <message>
        <source>CallPrice</source>
        <translation>收回价</translation>
    </message>
    <message>
        <source>To CallPrice</source>
        <translation>距收回价</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>对冲比率</translation>
    </message>
</context>
<context>
    <name>CDailyTableCellWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>AvgPrice</source>
        <translation>均价</translation>
    </message>
    <message>
        <source>P/B</source>
        <translation>市净率</translation>
    </message>
    <message>
        <source>Volumn%</source>
        <translation>量比</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>TOR</source>
        <translation>换手率</translation>
    </message>
    <message>
        <source>Bid/Ask%</source>
        <translation>委比</translation>
    </message>
    <message>
        <source>52wk High</source>
        <translation>52周最高</translation>
    </message>
    <message>
        <source>52wk Low</source>
        <translation>52周最低</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
</context>
<context>
    <name>CFutureDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>OpenInterest</source>
        <translation>未平仓合约</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>PreSettle</source>
        <translation>昨结</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增仓</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
    <message>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合约规模</translation>
    </message>
</context>
<context>
    <name>CIndexDailyTableWidget</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
</context>
<context>
    <name>CInlineWarrantDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>UpperLimit</source>
        <translation>上限价</translation>
    </message>
    <message>
        <source>LowerLimit</source>
        <translation>下限价</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢价</translation>
    </message>
    <message>
        <source>Eff.Gearing</source>
        <translation>实际杠杆</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街货量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>Gearing</source>
        <translation>杠杆</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街货比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>换股比率</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>对冲值</translation>
    </message>
    <message>
        <source>IV</source>
        <translation>引伸波幅</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
</context>
<context>
    <name>CTickerDataModel</name>
    <message>
        <source>%1 trades in this line: they came faster than the terminal could show them one by one</source>
        <translation>此行含 %1 笔成交：成交来得比终端逐笔显示得快</translation>
    </message>
</context>
<context>
    <name>CTickerWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Ticker</source>
        <translation>成交明细</translation>
    </message>
    <message>
        <source>History Ticker</source>
        <translation>历史成交</translation>
    </message>
</context>
<context>
    <name>CWarrantDailyQuotView</name>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>溢价</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>行使价</translation>
    </message>
    <message>
        <source>BEP</source>
        <translation>打和点</translation>
    </message>
    <message>
        <source>Eff.Gearing</source>
        <translation>实际杠杆</translation>
    </message>
    <message>
        <source>Outstanding</source>
        <translation>街货量</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>Gearing</source>
        <translation>杠杆</translation>
    </message>
    <message>
        <source>Outstanding%</source>
        <translation>街货比</translation>
    </message>
    <message>
        <source>Exp.date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Right%</source>
        <translation>换股比率</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>对冲值</translation>
    </message>
    <message>
        <source>IV</source>
        <translation>引伸波幅</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>每手</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>对冲比率</translation>
    </message>
</context>
<context>
    <name>LevelQuoteViewC</name>
    <message>
        <source>buy(0)</source>
        <translation>买(0)</translation>
    </message>
    <message>
        <source>XB</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>XS</source>
        <translation>卖量</translation>
    </message>
    <message>
        <source>sell(0)</source>
        <translation>卖(0)</translation>
    </message>
    <message>
        <source>buy(%1)</source>
        <translation>买(%1)</translation>
    </message>
    <message>
        <source>sell(%1)</source>
        <translation>卖(%1)</translation>
    </message>
    <message>
        <source>Price
%1</source>
        <translation>价格
%1</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>The price moved,
nothing was sent</source>
        <translation>价格已变动，
未下单</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>文件</translation>
    </message>
    <message>
        <source>Folder</source>
        <extracomment>Qt's own file dialog: the kind column, which Qt's catalogue leaves in English</extracomment>
        <translation>文件夹</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source> shares</source>
        <translation>股</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>高水</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>CApplicationUpgrade</name>
    <message>
        <source>Failed to update data</source>
        <translation>更新数据失败</translation>
    </message>
    <message>
        <source>Failed to update data, errcode:%1</source>
        <translation>更新数据失败，错误码：%1</translation>
    </message>
    <message>
        <source>Failed to obtain the current version</source>
        <translation>获取当前版本失败</translation>
    </message>
    <message>
        <source>No update guide</source>
        <translation>没有可用的更新</translation>
    </message>
    <message>
        <source>Failed to save update file</source>
        <translation>保存更新文件失败</translation>
    </message>
    <message>
        <source>Failed to verify update file</source>
        <translation>更新文件校验失败</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateViewBase</name>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>.Mandatory upgrade package</source>
        <translation>，强制升级包</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>正在更新</translation>
    </message>
    <message>
        <source>Update files downloading, please wait a moment...</source>
        <translation>更新文件下载中，请稍候...</translation>
    </message>
    <message>
        <source>Update files downloading, please wait a moment ...</source>
        <translation>更新文件下载中，请稍候 ...</translation>
    </message>
    <message>
        <source>The upgrade package is abnormal</source>
        <translation>升级包异常</translation>
    </message>
    <message>
        <source>Update is not finished, exit?</source>
        <translation>更新尚未完成，确定退出？</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Download completed, please reinstall.</source>
        <translation>下载完成，请重新安装。</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>CLoginSoftwareUpdateView</name>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Don&apos;t upgrade this version</source>
        <translation>不再提示此版本</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
</context>
<context>
    <name>CSoftwareUpdateView</name>
    <message>
        <source>Online Update</source>
        <translation>在线更新</translation>
    </message>
    <message>
        <source>Checking for updates, please wait a moment...</source>
        <translation>正在检查更新，请稍候...</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>Lastest Version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>System Settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Log Upload</source>
        <translation>日志上传</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>Server Agreement</source>
        <translation>服务协议</translation>
    </message>
    <message>
        <source>ClientID Switch</source>
        <translation>切换客户号</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Please select date!</source>
        <translation>请选择日期！</translation>
    </message>
    <message>
        <source>Failed to compress logs! Logs date:%1</source>
        <translation>日志压缩失败！日志日期：%1</translation>
    </message>
    <message>
        <source>Upload logs Finished! Logs date:%1</source>
        <translation>日志上传完成！日志日期：%1</translation>
    </message>
    <message>
        <source>Failed to Upload logs! Logs date:%1</source>
        <translation>日志上传失败！日志日期：%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to switch clientID?</source>
        <translation>确定要切换客户号吗？</translation>
    </message>
</context>
<context>
    <name>ThemesMenu</name>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
</context>
<context>
    <name>CFuturQuote</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>HKFE</source>
        <translation>港期所</translation>
    </message>
    <message>
        <source>CME</source>
        <translation>芝商所</translation>
    </message>
    <message>
        <source>SGX</source>
        <translation>新交所</translation>
    </message>
    <message>
        <source>EUR</source>
        <translation>欧洲</translation>
    </message>
    <message>
        <source>CN</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Main Contracts</source>
        <translation>主力合约</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>相关</translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Collapse Filter</source>
        <translation>收起筛选</translation>
    </message>
    <message>
        <source>Expand filter</source>
        <translation>展开筛选</translation>
    </message>
</context>
<context>
    <name>CQuoteDisplayView</name>
    <message>
        <source>Seq</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>涨跌</translation>
    </message>
    <message>
        <source>Change%</source>
        <translation>涨跌幅</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>卖价</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>OpenInterest</source>
        <translation>持仓量</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增仓</translation>
    </message>
    <message>
        <source>Prev Settle</source>
        <translation>昨结算</translation>
    </message>
    <message>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Liquid Date</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups. Do you want to delete the selected content?</source>
        <translation>当前分组为默认分组，删除该分组中的所选内容将同步到其他分组，是否删除所选内容？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所选内容将从该分组中删除，是否删除所选内容？</translation>
    </message>
</context>
<context>
    <name>CQuoteCondit</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CUSQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   类型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Exchange:</source>
        <translation>交易所:</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>币种:</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>能源</translation>
    </message>
    <message>
        <source>Agricultural</source>
        <translation>农产品</translation>
    </message>
    <message>
        <source>Metals</source>
        <translation>金属</translation>
    </message>
    <message>
        <source>Intrest Rate</source>
        <translation>利率</translation>
    </message>
    <message>
        <source>DigitalCurrency</source>
        <translation>数字货币</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外汇</translation>
    </message>
</context>
<context>
    <name>CHKQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   类型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>币种:</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外汇</translation>
    </message>
</context>
<context>
    <name>CSGXQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   类型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>币种:</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>外汇</translation>
    </message>
</context>
<context>
    <name>CCNQuoteCondit</name>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>   Type:</source>
        <translation>   类型:</translation>
    </message>
    <message>
        <source>Equity index</source>
        <translation>股指</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Exchange:</source>
        <translation>交易所:</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>能源</translation>
    </message>
    <message>
        <source>Agricultural</source>
        <translation>农产品</translation>
    </message>
    <message>
        <source>Metals</source>
        <translation>金属</translation>
    </message>
</context>
<context>
    <name>CSockQuote</name>
    <message>
        <source>HK Stocks</source>
        <translation>港股</translation>
    </message>
    <message>
        <source>US Stocks</source>
        <translation>美股</translation>
    </message>
</context>
<context>
    <name>CSecuritiesQuoteView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups. Do you want to delete the selected content?</source>
        <translation>当前分组为默认分组，删除该分组中的所选内容将同步到其他分组，是否删除所选内容？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所选内容将从该分组中删除，是否删除所选内容？</translation>
    </message>
</context>
<context>
    <name>CHKSockModle</name>
    <message>
        <source>Seq</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>涨跌</translation>
    </message>
    <message>
        <source>Change%</source>
        <translation>涨跌幅</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>卖价</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Amplitude %</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>TOR %</source>
        <translation>换手率</translation>
    </message>
    <message>
        <source>Volumn %</source>
        <translation>量比</translation>
    </message>
    <message>
        <source>Bid/Ask %</source>
        <translation>委比</translation>
    </message>
    <message>
        <source>52wk High</source>
        <translation>52周最高</translation>
    </message>
    <message>
        <source>52wk Low</source>
        <translation>52周最低</translation>
    </message>
    <message>
        <source>P/B</source>
        <translation>市净率</translation>
    </message>
</context>
<context>
    <name>AccountTittleView</name>
    <message>
        <source>Group settings</source>
        <translation>分组设置</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CHistoryQueryCondit</name>
    <message>
        <source>Begin Date</source>
        <translation>开始日期</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>You can only query data for %1 days at most</source>
        <translation>最多只能查询%1天的数据</translation>
    </message>
    <message>
        <source>Begin date cannot be later than end date</source>
        <translation>开始日期不能晚于结束日期</translation>
    </message>
    <message>
        <source>%1-HistoryOrderInfo</source>
        <translation>%1-历史订单</translation>
    </message>
    <message>
        <source>Save Historyorder</source>
        <translation>保存历史订单</translation>
    </message>
</context>
<context>
    <name>GroupSetView</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
</context>
<context>
    <name>OpenClosePositionBox</name>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Open position</source>
        <translation>开仓</translation>
    </message>
    <message>
        <source>Close position</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Close today position</source>
        <translation>平今</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>OpenClose</source>
        <translation>开平</translation>
    </message>
</context>
<context>
    <name>OrderDuraComboBox</name>
    <message>
        <source>Day</source>
        <translation>当日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤单前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日期前有效</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
</context>
<context>
    <name>SymbolLineView</name>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
</context>
<context>
    <name>SymbolPriceLineView</name>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
</context>
<context>
    <name>SymbolQuantityLineView</name>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
</context>
<context>
    <name>SymbolSearchView</name>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
</context>
<context>
    <name>SymbolTitleBarBase</name>
    <message>
        <source>Delayed at least 15 minutes</source>
        <translation>延时至少15分钟</translation>
    </message>
    <message>
        <source>Group settings</source>
        <translation>分组设置</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合约信息</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Symbol is empty cannot be add Customize Symbol!</source>
        <translation>代码为空，无法加入自选！</translation>
    </message>
    <message>
        <source>The selected group contains the default group. After deleting the selected content from the default group, it will be synchronized to other groups. Do you want to delete the selected ?</source>
        <translation>所选分组包含默认分组，从默认分组删除所选内容后将同步到其他分组。确定删除所选内容吗？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所选内容将从该分组中删除。确定删除所选内容吗？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>SymbolTypePriceLineView</name>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
</context>
<context>
    <name>ToolTittleView</name>
    <message>
        <source>Group settings</source>
        <translation>分组设置</translation>
    </message>
</context>
<context>
    <name>CCYAccountInfoWidget</name>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="146"/>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="147"/>
        <source>BOD Trade Limit</source>
        <translation>日初交易限额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="148"/>
        <source>Net Asset</source>
        <translation>净资产</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="148"/>
        <source>Net Asset Value</source>
        <translation>资产净值</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="149"/>
        <source>Trade Limit</source>
        <translation>交易限额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="150"/>
        <source>P/L</source>
        <translation>盈亏</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="151"/>
        <source>Cash Balance</source>
        <translation>现金结余</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="152"/>
        <source>BOD Cash Balance</source>
        <translation>日初现金结余</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="153"/>
        <source>Required Margin</source>
        <translation>所需保证金</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="154"/>
        <source>M.Margin</source>
        <translation>维持保证金</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="155"/>
        <source>Exchange rate(/HKD)</source>
        <translation>汇率(/HKD)</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="156"/>
        <source>Deposit Amt</source>
        <translation>存入金额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="157"/>
        <source>Withdraw Amt</source>
        <translation>取出金额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="158"/>
        <source>Hold Amt</source>
        <translation>冻结金额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="159"/>
        <source>Withdrawable Balance</source>
        <translation>可取余额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="160"/>
        <source>Credit Limit</source>
        <translation>信用额度</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CCYAccountInfoWidget.cpp" line="161"/>
        <source>Update Timer</source>
        <translation>更新时间</translation>
    </message>
</context>
<context>
    <name>CCommonTableView</name>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="773"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>COptionalOperMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="212"/>
        <source>Add to WatchLists</source>
        <translation>添加到自选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="218"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="239"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="252"/>
        <source>Remove from WatchLists</source>
        <translation>从自选中删除</translation>
    </message>
</context>
<context>
    <name>COrderPositionOperWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="64"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="65"/>
        <source>Close</source>
        <translation>平仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="66"/>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="67"/>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderPositionOperWidget.cpp" line="111"/>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
</context>
<context>
    <name>CTableClumnSelect</name>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="99"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="100"/>
        <source>Select Column</source>
        <translation>选择列</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="101"/>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="102"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="103"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/TableClumnSelect.cpp" line="177"/>
        <source>Select one column at least!</source>
        <translation>请至少选择一列！</translation>
    </message>
</context>
<context>
    <name>CTableViewHeaderMenu</name>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="280"/>
        <source>List setting</source>
        <translation>列设置</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/CommonTableView.cpp" line="281"/>
        <source>Restore default setting</source>
        <translation>恢复默认设置</translation>
    </message>
</context>
<context>
    <name>GroupsListDeleteMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="173"/>
        <source>default groups</source>
        <translation>默认分组</translation>
    </message>
</context>
<context>
    <name>GroupsListMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="122"/>
        <source>default groups</source>
        <translation>默认分组</translation>
    </message>
</context>
<context>
    <name>GroupsListMenuWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="338"/>
        <source>Self selection has been added</source>
        <translation>已添加自选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="339"/>
        <source>Remove the selection from the following group</source>
        <translation>从以下分组中删除该自选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="356"/>
        <source>Default groups</source>
        <translation>默认分组</translation>
    </message>
</context>
<context>
    <name>KYKeyboadWizard</name>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="98"/>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="99"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="100"/>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="116"/>
        <location filename="../work/main/src/widgets/KYKeyboadWizard.cpp" line="189"/>
        <source>Keyboard wizard</source>
        <translation>键盘精灵</translation>
    </message>
</context>
<context>
    <name>MoreGroupWidget</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="520"/>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="521"/>
        <source>Do you want to delete Groups?After the group is deleted, the self selection in the group will only exist in the default group</source>
        <translation>确定删除分组吗？删除后，该分组内的自选只保留在默认分组中</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="566"/>
        <source>Group name is empty !</source>
        <translation>分组名称为空！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="570"/>
        <source>Duplicate group name !</source>
        <translation>分组名称重复！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="577"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OptionalGroupMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="407"/>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="414"/>
        <source>Add to Groups</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="409"/>
        <source>Delete from Groups</source>
        <translation>删除分组</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="411"/>
        <source>Rename Groups</source>
        <translation>重命名分组</translation>
    </message>
</context>
<context>
    <name>OrderOperMenu</name>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="53"/>
        <source>Cancel selections</source>
        <translation>撤销所选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="55"/>
        <source>Inactive selections</source>
        <translation>失效所选</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/OrderMenus.cpp" line="58"/>
        <source>Active selections</source>
        <translation>生效所选</translation>
    </message>
</context>
<context>
    <name>PositionViewA</name>
    <message>
        <source>No position in %1 is held now.</source>
        <translation>当前已无 %1 的持仓。</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="244"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>BOD Position</source>
        <translation>日初持仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="245"/>
        <source>Day Long</source>
        <translation>今日买入</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Day Short</source>
        <translation>今日卖出</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Day Net</source>
        <translation>今日净额</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="246"/>
        <source>Net Pos</source>
        <translation>净持仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>Last Price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>Avg Price</source>
        <translation>均价</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="247"/>
        <source>P/L</source>
        <translation>盈亏</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>Unrealized P/L</source>
        <translation>未实现盈亏</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>Realized P/L</source>
        <translation>已实现盈亏</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="248"/>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Contract Size</source>
        <translation>合约乘数</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="249"/>
        <source>Exchange Rate(/HKD)</source>
        <translation>汇率(/HKD)</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>Stop Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="250"/>
        <source>Stop Loss</source>
        <translation>止损</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="251"/>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="260"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="448"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="273"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="449"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="534"/>
        <source>Failed to get this security&apos;s trade data.</source>
        <translation>获取该证券的交易数据失败。</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="544"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="572"/>
        <source>OCO</source>
        <translation>OCO</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="591"/>
        <source>The order cannot be modified!</source>
        <translation>该订单不能修改！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="637"/>
        <source>Cancel selected orders?</source>
        <translation>撤销所选订单？</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="661"/>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="662"/>
        <source>Save position</source>
        <translation>保存持仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="667"/>
        <source>Export position info</source>
        <translation>导出持仓信息</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="668"/>
        <source>The file is open, please close the file first!</source>
        <translation>文件已打开，请先关闭文件！</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="684"/>
        <source>Export position</source>
        <translation>导出持仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="684"/>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <location filename="../work/main/src/widgets/PositionViewA.cpp" line="736"/>
        <source>Failed to write the file!</source>
        <translation>文件写入失败！</translation>
    </message>
</context>
<context>
    <name>TradeComfirmSet</name>
    <message>
        <source>Confirmation-order submit</source>
        <translation>下单确认</translation>
    </message>
    <message>
        <source>Confirmation-order cancel</source>
        <translation>撤单确认</translation>
    </message>
    <message>
        <source>Confirmation-order active</source>
        <translation>激活订单确认</translation>
    </message>
    <message>
        <source>Confirmation-order inactive</source>
        <translation>暂停订单确认</translation>
    </message>
    <message>
        <source>Confirmation-order cancel all</source>
        <translation>全部撤单确认</translation>
    </message>
    <message>
        <source>Confirmation-order active all</source>
        <translation>全部激活确认</translation>
    </message>
    <message>
        <source>Confirmation-order inactive all</source>
        <translation>全部暂停确认</translation>
    </message>
    <message>
        <source>Confirmation-order ComboTrade</source>
        <translation>组合下单确认</translation>
    </message>
</context>
<context>
    <name>OneClickOrderConfimSet</name>
    <message>
        <source>Confirmation- order submit</source>
        <translation>一键下单确认</translation>
    </message>
    <message>
        <source>Confirmation- order cancel</source>
        <translation>一键撤单确认</translation>
    </message>
    <message>
        <source>Confirmation- order cancel all</source>
        <translation>一键全部撤单确认</translation>
    </message>
</context>
<context>
    <name>ConfirmSetBarView</name>
    <message>
        <source>General orders</source>
        <translation>普通订单</translation>
    </message>
    <message>
        <source>One click order</source>
        <translation>一键下单</translation>
    </message>
</context>
<context>
    <name>TradeInputSet</name>
    <message>
        <source>Order input settings:</source>
        <translation>下单输入设置：</translation>
    </message>
    <message>
        <source>Auto clear order containt after order placed</source>
        <translation>下单后自动清空下单内容</translation>
    </message>
</context>
<context>
    <name>TradeDefaultFill</name>
    <message>
        <source>Fill order when clicking the data on the Bid&amp;Ask</source>
        <translation>点击买卖盘数据时填充订单</translation>
    </message>
    <message>
        <source>Single Click</source>
        <translation>单击</translation>
    </message>
    <message>
        <source>Double Click</source>
        <translation>双击</translation>
    </message>
</context>
<context>
    <name>TradeSetView</name>
    <message>
        <source>Confirmations</source>
        <translation>确认设置</translation>
    </message>
    <message>
        <source>Order Settings</source>
        <translation>下单设置</translation>
    </message>
    <message>
        <source>Transaction Alert</source>
        <translation>交易提醒</translation>
    </message>
    <message>
        <source>Default Fill</source>
        <translation>默认填充</translation>
    </message>
</context>
<context>
    <name>TradeAlertSet</name>
    <message>
        <source>Future Price Alert</source>
        <translation>期货价格提醒</translation>
    </message>
    <message>
        <source>Order price alert:</source>
        <translation>下单价格提醒：</translation>
    </message>
    <message>
        <source>Option Price Alert</source>
        <translation>期权价格提醒</translation>
    </message>
    <message>
        <source>times</source>
        <translation>倍</translation>
    </message>
    <message>
        <source>Order Quantity Alert</source>
        <translation>下单数量提醒</translation>
    </message>
    <message>
        <source>Order quantity alert:</source>
        <translation>下单数量提醒：</translation>
    </message>
    <message>
        <source>Show alert msg when order price deviates from 
the market price more than the set condition</source>
        <translation>订单价格偏离市场价格超过设定条件时
显示提醒信息</translation>
    </message>
    <message>
        <source>Show alert msg when order quantity is more than 
the set condition</source>
        <translation>订单数量超过设定条件时
显示提醒信息</translation>
    </message>
    <message>
        <source>Between 2 and 10</source>
        <translation>介于2和10之间</translation>
    </message>
</context>
<context>
    <name>OrderSoundSetView</name>
    <message>
        <source>Order reminders</source>
        <translation>下单提醒</translation>
    </message>
    <message>
        <source>Deal reminders</source>
        <translation>成交提醒</translation>
    </message>
    <message>
        <source>Order error reminders</source>
        <translation>订单错误提醒</translation>
    </message>
</context>
<context>
    <name>SystemSoundSetView</name>
    <message>
        <source>Trade Server connect/disconnect warning</source>
        <translation>交易服务器连接/断开提醒</translation>
    </message>
    <message>
        <source>Quot Server connect/disconnect warning</source>
        <translation>行情服务器连接/断开提醒</translation>
    </message>
    <message>
        <source>Message Bus connect/disconnect warning</source>
        <translation>消息总线连接/断开提醒</translation>
    </message>
</context>
<context>
    <name>SoundSetBarView</name>
    <message>
        <source>Order Reminder</source>
        <translation>订单提醒</translation>
    </message>
    <message>
        <source>System Reminder</source>
        <translation>系统提醒</translation>
    </message>
</context>
<context>
    <name>RemindersSetView</name>
    <message>
        <source>Sound</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保证金水平</translation>
    </message>
</context>
<context>
    <name>SkinSetView</name>
    <message>
        <source>Skin settings:</source>
        <translation>皮肤设置：</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Dark Bule</source>
        <translation>深蓝</translation>
    </message>
    <message>
        <source>Light Bule</source>
        <translation>浅蓝</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
</context>
<context>
    <name>ColcorSetView</name>
    <message>
        <source>Quote Color:</source>
        <translation>行情颜色：</translation>
    </message>
    <message>
        <source>Green Up/Red Down</source>
        <translation>绿涨红跌</translation>
    </message>
    <message>
        <source>Red Up/Green Down</source>
        <translation>红涨绿跌</translation>
    </message>
</context>
<context>
    <name>StyleSetView</name>
    <message>
        <source>Skin Settings</source>
        <translation>皮肤设置</translation>
    </message>
    <message>
        <source>Color Display</source>
        <translation>颜色显示</translation>
    </message>
</context>
<context>
    <name>CNormalOrderWidget</name>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Bidding</source>
        <translation>竞价</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈价</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损价</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Buy 1：</source>
        <translation>买一：</translation>
    </message>
    <message>
        <source>Sell 1：</source>
        <translation>卖一：</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Specified</source>
        <translation>指定价</translation>
    </message>
    <message>
        <source>Follow market</source>
        <translation>跟市价</translation>
    </message>
    <message>
        <source>Follow buy 1</source>
        <translation>跟买一</translation>
    </message>
    <message>
        <source>Follow sell 1</source>
        <translation>跟卖一</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Buy 1 </source>
        <translation>买一 </translation>
    </message>
    <message>
        <source>Sell 1 </source>
        <translation>卖一 </translation>
    </message>
    <message>
        <source>Buy 1: </source>
        <translation>买一：</translation>
    </message>
    <message>
        <source>Sell 1: </source>
        <translation>卖一：</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市价单</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升触发</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌触发</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止损限价</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追踪止损</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止损市价</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二择一</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>当日</translation>
    </message>
    <message>
        <source>GTC</source>
        <translation>撤单前有效</translation>
    </message>
    <message>
        <source>GTD</source>
        <translation>指定日前有效</translation>
    </message>
    <message>
        <source>FAK</source>
        <translation>FAK</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>Securities on the ICE market cannot select GTD/GTC!</source>
        <translation>ICE市场的证券不能选择GTD/GTC！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期为假期！</translation>
    </message>
    <message>
        <source>Invalid price. Please re-enter</source>
        <translation>价格无效，请重新输入</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>The Profit price must be higher than zero!</source>
        <translation>止盈价必须大于零！</translation>
    </message>
    <message>
        <source>The Loss price must be higher than zero!</source>
        <translation>止损价必须大于零！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than zero!</source>
        <translation>触发价必须大于零！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差必须大于0！</translation>
    </message>
    <message>
        <source>Invalid price chase!</source>
        <translation>追价无效！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>触发价必须高于现价！</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>触发价必须低于现价！</translation>
    </message>
    <message>
        <source>The current position is long and cannot be bought!</source>
        <translation>当前为多头持仓，不能买入！</translation>
    </message>
    <message>
        <source>The current position is short and cannot be sold!</source>
        <translation>当前为空头持仓，不能卖出！</translation>
    </message>
    <message>
        <source>The position is currently closed and cannot be traded!</source>
        <translation>当前没有持仓，不能交易！</translation>
    </message>
    <message>
        <source>No position, no trading!</source>
        <translation>没有持仓，不能交易！</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price!</source>
        <translation>止盈价必须高于现价！</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price!</source>
        <translation>止盈价必须低于现价！</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price!</source>
        <translation>止损价必须高于现价！</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price!</source>
        <translation>止损价必须低于现价！</translation>
    </message>
    <message>
        <source>Failed to obtain %1's security info</source>
        <translation>获取%1的证券信息失败</translation>
    </message>
    <message>
        <source>Failed to obtain %1's spread table</source>
        <translation>获取%1的价位表失败</translation>
    </message>
    <message>
        <source>Failed to obtain user login info. Please check it.</source>
        <translation>获取用户登录信息失败，请检查。</translation>
    </message>
</context>
<context>
    <name>CContractInfo</name>
    <message>
        <source>ContractName</source>
        <translation>合约名称</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Underlying</source>
        <translation>标的</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>First Trading Day</source>
        <translation>首个交易日</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>First Delivery Day</source>
        <translation>首个交割日</translation>
    </message>
    <message>
        <source>Last Delivery Day</source>
        <translation>最后交割日</translation>
    </message>
    <message>
        <source>FND </source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Last Notice Day</source>
        <translation>最后通知日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合约规模</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>货币</translation>
    </message>
    <message>
        <source>I.Margin</source>
        <translation>初始保证金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>维持保证金</translation>
    </message>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>最小变动价位</translation>
    </message>
    <message>
        <source>To Expiry Date</source>
        <translation>距到期日</translation>
    </message>
    <message>
        <source>Trade Period</source>
        <translation>交易时段</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合约信息</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已到期</translation>
    </message>
</context>
<context>
    <name>CSubTradeWidget</name>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>全部平仓</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持仓:</translation>
    </message>
    <message>
        <source>PL:</source>
        <translation>盈亏:</translation>
    </message>
    <message>
        <source>Flash Order</source>
        <translation>闪电下单</translation>
    </message>
    <message>
        <source>Normal Order</source>
        <translation>普通下单</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
</context>
<context>
    <name>CLightOrderWidget</name>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Hit(Ticks)</source>
        <translation>对价(跳)</translation>
    </message>
    <message>
        <source>Join(Ticks)</source>
        <translation>排队(跳)</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买</translation>
    </message>
    <message>
        <source>Buy </source>
        <translation>买</translation>
    </message>
    <message>
        <source>Sell </source>
        <translation>卖</translation>
    </message>
    <message>
        <source>Hit Buy</source>
        <translation>对价买入</translation>
    </message>
    <message>
        <source>Hit Sell</source>
        <translation>对价卖出</translation>
    </message>
    <message>
        <source>Join Buy</source>
        <translation>排队买入</translation>
    </message>
    <message>
        <source>Join Sell</source>
        <translation>排队卖出</translation>
    </message>
    <message>
        <source>Sell 1</source>
        <translation>卖一</translation>
    </message>
    <message>
        <source>Buy 1</source>
        <translation>买一</translation>
    </message>
    <message>
        <source>Hit Buy %1</source>
        <translation>对价买入 %1</translation>
    </message>
    <message>
        <source>Hit Sell %1</source>
        <translation>对价卖出 %1</translation>
    </message>
    <message>
        <source>Join Buy %1</source>
        <translation>排队买入 %1</translation>
    </message>
    <message>
        <source>Join Sell %1</source>
        <translation>排队卖出 %1</translation>
    </message>
    <message>
        <source>Buy 1 %1</source>
        <translation>买一 %1</translation>
    </message>
    <message>
        <source>Sell 1 %1</source>
        <translation>卖一 %1</translation>
    </message>
    <message>
        <source>Hit Buy --</source>
        <translation>对价买入 --</translation>
    </message>
    <message>
        <source>Hit Sell --</source>
        <translation>对价卖出 --</translation>
    </message>
    <message>
        <source>Join Buy --</source>
        <translation>排队买入 --</translation>
    </message>
    <message>
        <source>Join Sell --</source>
        <translation>排队卖出 --</translation>
    </message>
    <message>
        <source>Buy 1 --</source>
        <translation>买一 --</translation>
    </message>
    <message>
        <source>Sell 1 --</source>
        <translation>卖一 --</translation>
    </message>
    <message>
        <source>Market Sell 1 No pending orders</source>
        <translation>市场卖一无挂单</translation>
    </message>
    <message>
        <source>Market Buy 1 No pending orders</source>
        <translation>市场买一无挂单</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The  price must be greater than 0. Please re-enter</source>
        <translation>价格必须大于0，请重新输入</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空!</translation>
    </message>
</context>
<context>
    <name>CFollowPricePopWnd</name>
    <message>
        <source>Specified</source>
        <translation>指定价</translation>
    </message>
    <message>
        <source>Follow market</source>
        <translation>跟随市价</translation>
    </message>
    <message>
        <source>Follow buy 1</source>
        <translation>跟随买一</translation>
    </message>
    <message>
        <source>Follow sell 1</source>
        <translation>跟随卖一</translation>
    </message>
</context>
<context>
    <name>Ccustomtradelist</name>
    <message>
        <source>History Ticker</source>
        <translation>历史成交</translation>
    </message>
    <message>
        <source>Widget</source>
        <translation>Widget</translation>
    </message>
    <message>
        <source>Ticker</source>
        <translation>成交明细</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>买盘经纪</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>卖盘经纪</translation>
    </message>
</context>
<context>
    <name>ConfirmView</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>SetMenuBar</name>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
</context>
<context>
    <name>SettingWidget</name>
    <message>
        <source>System Settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Tips:Font settings need to log out and log in to take effect.</source>
        <translation>提示：字体设置需要退出并重新登录后生效。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please enter the old password!</source>
        <translation>请输入旧密码！</translation>
    </message>
    <message>
        <source>Please enter the new password!</source>
        <translation>请输入新密码！</translation>
    </message>
    <message>
        <source>Please enter the confirmation password!</source>
        <translation>请输入确认密码！</translation>
    </message>
    <message>
        <source>The two inputed passwords are inconsistent!</source>
        <translation>两次输入的密码不一致！</translation>
    </message>
    <message>
        <source>The new password cannot match the old password.</source>
        <translation>新密码不能与旧密码相同。</translation>
    </message>
    <message>
        <source>Password should be 8-16 digits!</source>
        <translation>密码长度应为8-16位！</translation>
    </message>
    <message>
        <source>Spaces not allowed in Password!</source>
        <translation>密码中不允许有空格！</translation>
    </message>
    <message>
        <source>The password must contains both numbers and uppercase and lowercase letters, and special characters are optional!</source>
        <translation>密码必须同时包含数字和大小写字母，特殊字符可选！</translation>
    </message>
    <message>
        <source>Password modified successfully.</source>
        <translation>密码修改成功。</translation>
    </message>
    <message>
        <source>Old password input error, modification failed.</source>
        <translation>旧密码输入错误，修改失败。</translation>
    </message>
</context>
<context>
    <name>BasicSetView</name>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Language Settings</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>Font settings</source>
        <translation>字体设置</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>快捷键</translation>
    </message>
</context>
<context>
    <name>GeneralSetView</name>
    <message>
        <source>Login Settings:</source>
        <translation>登录设置：</translation>
    </message>
    <message>
        <source>Auto login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Window Settings:</source>
        <translation>窗口设置：</translation>
    </message>
    <message>
        <source>Closed positions are not displayed
in the Account Trade Position window</source>
        <translation>账户交易持仓窗口中
不显示已平仓的持仓</translation>
    </message>
    <message>
        <source>Double click Account Trade Position
 view pop up trade view</source>
        <translation>双击账户交易持仓
弹出交易窗口</translation>
    </message>
    <message>
        <source>Subscription settings:</source>
        <translation>订阅设置：</translation>
    </message>
    <message>
        <source>Auto Screem Lock:</source>
        <translation>自动锁屏：</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Please enter an integer between 1 and 30.</source>
        <translation>请输入1到30之间的整数。</translation>
    </message>
    <message>
        <source>If the mouse or keyboard remains inactive for a set period of time, the software will automatically lock, requiring the password to be entered again to unlock it.</source>
        <translation>鼠标或键盘在设定时间内无操作时，软件将自动锁屏，需再次输入密码解锁。</translation>
    </message>
    <message>
        <source>Quote authority</source>
        <translation>行情权限</translation>
    </message>
    <message>
        <source> Turn on / off subscription</source>
        <translation> 开通/关闭订阅</translation>
    </message>
    <message>
        <source>buy service</source>
        <translation>购买服务</translation>
    </message>
</context>
<context>
    <name>LanguageSet</name>
    <message>
        <source>Language Settings：</source>
        <translation>语言设置：</translation>
    </message>
</context>
<context>
    <name>fontsettingwidget</name>
    <message>
        <source>Font Size：</source>
        <translation>字体大小：</translation>
    </message>
    <message>
        <source>10 pix (small)</source>
        <translation>10像素（小）</translation>
    </message>
    <message>
        <source>12 pix (medium)  recommend</source>
        <translation>12像素（中）推荐</translation>
    </message>
    <message>
        <source>14 pix (large)</source>
        <translation>14像素（大）</translation>
    </message>
    <message>
        <source>16 pix (super large）</source>
        <translation>16像素（超大）</translation>
    </message>
</context>
<context>
    <name>SecuirtySetView</name>
    <message>
        <source>Modify Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>The password is blank!</source>
        <translation>密码为空！</translation>
    </message>
</context>
<context>
    <name>ModifyPassword</name>
    <message>
        <source>     Old Password:</source>
        <translation>     旧密码：</translation>
    </message>
    <message>
        <source>    New Password:</source>
        <translation>    新密码：</translation>
    </message>
    <message>
        <source>  Confirm:</source>
        <translation>  确认密码：</translation>
    </message>
    <message>
        <source> Current login password</source>
        <translation> 当前登录密码</translation>
    </message>
    <message>
        <source> 8-16 characters, upper and lower case</source>
        <translation> 8-16位，须含大小写字母</translation>
    </message>
    <message>
        <source>Please enter a new password with 8-16 digits and a combination of uppercase and lowercase letters</source>
        <translation>请输入8-16位且包含大小写字母组合的新密码</translation>
    </message>
    <message>
        <source> Please enter the new password again</source>
        <translation> 请再次输入新密码</translation>
    </message>
</context>
<context>
    <name>HotKeysSetView</name>
    <message>
        <source>Function description</source>
        <translation>功能描述</translation>
    </message>
    <message>
        <source>Key setting</source>
        <translation>按键设置</translation>
    </message>
    <message>
        <source>Key settings</source>
        <translation>按键设置</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Enable shortcut keys</source>
        <translation>启用快捷键</translation>
    </message>
    <message>
        <source>Reset shortcut settings</source>
        <translation>恢复默认快捷键</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Already occupied by other software</source>
        <translation>已被其他软件占用</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提问</translation>
    </message>
    <message>
        <source>The hotkey you set have already been occupied by &quot;%1&quot;. Are you sure to replace it?</source>
        <translation>您设置的快捷键已被“%1”占用，确定要替换吗？</translation>
    </message>
</context>
<context>
    <name>QuotFutureView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
</context>
<context>
    <name>QuotView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>买盘经纪</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>卖盘经纪</translation>
    </message>
</context>
<context>
    <name>QuotViewB</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Bid Brokers</source>
        <translation>买盘经纪</translation>
    </message>
    <message>
        <source>Ask Brokers</source>
        <translation>卖盘经纪</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>成交额</translation>
    </message>
</context>
<context>
    <name>QuotViewC</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
</context>
<context>
    <name>QuotViewL</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <source>Turnover</source>
        <translation>成交额</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买盘</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖盘</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>成交额</translation>
    </message>
</context>
<context>
    <name>AddGroupNameConfig</name>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="87"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="88"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="90"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="91"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="98"/>
        <source>Name is Null,Please enter a group name</source>
        <translation>名称为空，请输入分组名称</translation>
    </message>
</context>
<context>
    <name>AddGroupNameConfigDialog</name>
    <message>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="120"/>
        <location filename="../work/main/src/quotepages/AddGroupNameConfig.cpp" line="141"/>
        <source>Add Groups</source>
        <translation>添加分组</translation>
    </message>
</context>
<context>
    <name>CWatchListCommonModel</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="164"/>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
</context>
<context>
    <name>CWatchListCommonView</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Seq</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Change</source>
        <translation>涨跌</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="519"/>
        <source>Change%</source>
        <translation>涨跌幅</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Bid</source>
        <translation>买价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Ask</source>
        <translation>卖价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="520"/>
        <source>Close</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="521"/>
        <source>OpenInterest</source>
        <translation>持仓量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Increase</source>
        <translation>增仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Prev Settle</source>
        <translation>昨结算</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="522"/>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
</context>
<context>
    <name>CWatchListQuoteView</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Seq</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="550"/>
        <source>Change</source>
        <translation>涨跌</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Change%</source>
        <translation>涨跌幅</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Bid</source>
        <translation>买价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="551"/>
        <source>Ask</source>
        <translation>卖价</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Close</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Open</source>
        <translation>开盘</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="552"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>OpenInterest</source>
        <translation>持仓量</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Increase</source>
        <translation>增仓</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Prev Settle</source>
        <translation>昨结算</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="553"/>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
</context>
<context>
    <name>CWatchListViewBase</name>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="459"/>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所选内容将从该分组中删除，确定删除所选内容吗？</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/WatchListViews.cpp" line="460"/>
        <source>The current group is the default group. Deleting the selected content in this group will synchronize to other groups.Do you want to delete the selected content?</source>
        <translation>当前分组为默认分组，在此分组中删除所选内容将同步到其他分组。确定删除所选内容吗？</translation>
    </message>
</context>
<context>
    <name>CcustomizeQuote</name>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="197"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="385"/>
        <source>All(%1)</source>
        <translation>全部(%1)</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="524"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="538"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="659"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="666"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="524"/>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="538"/>
        <source>Only eight groups can be added !</source>
        <translation>最多只能添加八个分组！</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="543"/>
        <source>Duplicate naming, Please enter a group name </source>
        <translation>名称重复，请重新输入分组名称</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="575"/>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="576"/>
        <source>Do you want to delete Groups?After the group is deleted, the self selection in the group will only exist in the default group</source>
        <translation>确定删除分组吗？删除后，该分组内的自选只保留在默认分组中</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="659"/>
        <source>Group name is empty !</source>
        <translation>分组名称为空！</translation>
    </message>
    <message>
        <location filename="../work/main/src/quotepages/CustomizeQuote.cpp" line="666"/>
        <source>Duplicate group name !</source>
        <translation>分组名称重复！</translation>
    </message>
</context>
<context>
    <name>CQuoteService</name>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="200"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="201"/>
        <source>WatchLists</source>
        <translation>自选</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="202"/>
        <source>Futures</source>
        <translation>期货</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="203"/>
        <source>Option</source>
        <translation>期权</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="204"/>
        <source>Stock</source>
        <translation>股票</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="206"/>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="206"/>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <location filename="../../src/quotepages/QuoteService.cpp" line="339"/>
        <source>Current futures don&apos;t show all</source>
        <translation>当前期货未全部显示</translation>
    </message>
</context>
<context>
    <name>COptionQuote</name>
    <message>
        <location filename="../../src/quotepages/OptionQuote.cpp" line="26"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QuotOptionView</name>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="168"/>
        <source>Series</source>
        <translation>系列</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="169"/>
        <source>Month</source>
        <translation>月份</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="170"/>
        <source>Show Counts</source>
        <translation>显示数量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="171"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="172"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Bid</source>
        <translation>买价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Ask</source>
        <translation>卖价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Last</source>
        <translation>最新价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="173"/>
        <source>Strike</source>
        <translation>行使价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="336"/>
        <source>IV</source>
        <translation>隐含波动率</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="338"/>
        <source>Ask Size</source>
        <translation>卖量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="338"/>
        <source>Bid Size</source>
        <translation>买量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="339"/>
        <source>Ask Price</source>
        <translation>卖价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="339"/>
        <source>Bid Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="346"/>
        <source>LatestPrice</source>
        <translation>最新价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="347"/>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="348"/>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="349"/>
        <source>PreClose</source>
        <translation>昨收</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="350"/>
        <source>OpenInterest</source>
        <translation>未平仓合约</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="350"/>
        <source>Open Interest</source>
        <translation>未平仓合约</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="351"/>
        <source>Volume</source>
        <translation>成交量</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="222"/>
        <source>Strike Price</source>
        <translation>行使价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="356"/>
        <source>Underlyer</source>
        <translation>标的</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="356"/>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Expiration Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Change</source>
        <translation>涨跌</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="357"/>
        <source>Change(%)</source>
        <translation>涨跌(%)</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Position</source>
        <translation>持仓</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Delta</source>
        <translation>Delta</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="360"/>
        <source>Exposure</source>
        <translation>风险敞口</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="367"/>
        <source>call</source>
        <translation>认购</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="367"/>
        <source>put</source>
        <translation>认沽</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="380"/>
        <source>Underlier</source>
        <translation>标的系列</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="381"/>
        <source>Contract Month</source>
        <translation>合约月份</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="385"/>
        <source>Quote Request</source>
        <translation>询价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="386"/>
        <source>Call</source>
        <translation>认购</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="387"/>
        <source>Put</source>
        <translation>认沽</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="632"/>
        <source>&lt;font color = #546484&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #546484&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="633"/>
        <source>&lt;font color = #121C32&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #121C32&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="632"/>
        <source>&lt;font color = #62699D&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #62699D&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="633"/>
        <source>&lt;font color = #FFFFFF&gt;%1&lt;/font&gt;</source>
        <translation>&lt;font color = #FFFFFF&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="636"/>
        <source>( %1 %2 )</source>
        <translation>( %1 %2 )</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="636"/>
        <source>exposure on</source>
        <translation>敞口计于</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="719"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="719"/>
        <source>Please select option symbol!</source>
        <translation>请选择期权合约！</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="739"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuotOptionView.cpp" line="739"/>
        <source>Please control the frequency of your inquiry to more than one minute!</source>
        <translation>请控制询价频率，间隔一分钟以上！</translation>
    </message>
</context>
<context>
    <name>CCustomTradeTabBar</name>
    <message>
        <source>Futures</source>
        <translation>期货</translation>
    </message>
    <message>
        <source>Multi Charts</source>
        <translation>多图表</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期权</translation>
    </message>
    <message>
        <source>Multi Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>图表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>闪电交易</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CustomTemplateAction</name>
    <message>
        <source>Futures</source>
        <translation>期货</translation>
    </message>
    <message>
        <source>Multi Charts</source>
        <translation>多图表</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期权</translation>
    </message>
    <message>
        <source>Multi Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>图表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>闪电交易</translation>
    </message>
</context>
<context>
    <name>CustomTemplateMenu</name>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
</context>
<context>
    <name>CCustomButtonsWidget</name>
    <message>
        <source>Save Template</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>ToolBox</source>
        <translation>工具箱</translation>
    </message>
    <message>
        <source>Monitor Window</source>
        <translation>监控窗口</translation>
    </message>
</context>
<context>
    <name>CustomTool</name>
    <message>
        <source>Mini 
Quote</source>
        <translation>迷你
行情</translation>
    </message>
    <message>
        <source>K-line</source>
        <translation>K线</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>期权</translation>
    </message>
    <message>
        <source>WatchLists</source>
        <translation>自选</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Algo</source>
        <translation>算法</translation>
    </message>
    <message>
        <source>One Click</source>
        <translation>一键交易</translation>
    </message>
    <message>
        <source>Flash
Order</source>
        <translation>闪电
下单</translation>
    </message>
    <message>
        <source>Chart
Trade</source>
        <translation>图表
交易</translation>
    </message>
    <message>
        <source>Combo
trade</source>
        <translation>组合
交易</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>持仓</translation>
    </message>
    <message>
        <source>Account
Trade</source>
        <translation>账户
交易</translation>
    </message>
    <message>
        <source>Order
Depth</source>
        <translation>委托
深度</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>时钟</translation>
    </message>
    <message>
        <source>Tick
Chart</source>
        <translation>逐笔
走势</translation>
    </message>
    <message>
        <source>Close
Position</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>ToolBox</source>
        <translation>工具箱</translation>
    </message>
</context>
<context>
    <name>CCustomTabWidget</name>
    <message>
        <source>The window is too small for the whole layout. Left out: %1.</source>
        <translation>窗口太小，无法放下整个布局。未放入：%1。</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the names of the views left out</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>Add Template</source>
        <translation>添加模板</translation>
    </message>
    <message>
        <source>A maximum of 6 custom templates can be created!</source>
        <translation>最多只能创建6个自定义模板！</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to override the current template layout?</source>
        <translation>是否覆盖当前模板布局？</translation>
    </message>
</context>
<context>
    <name>CMiniViewHotkeys</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The shortcut key does not take effect, because there are multiple controls that the shortcut key can take effect, which may cause misoperation</source>
        <translation>快捷键不生效，因为有多个控件可以响应该快捷键，可能导致误操作</translation>
    </message>
</context>
<context>
    <name>MiniClockView</name>
    <message>
        <source>Clock</source>
        <translation>时钟</translation>
    </message>
</context>
<context>
    <name>TemplateSave</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Template name is empty!</source>
        <translation>模板名称为空！</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Template name already exists, do you want to override it?</source>
        <translation>模板名称已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Template name already exists</source>
        <translation>模板名称已存在</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to save the template.</source>
        <translation>保存模板失败。</translation>
    </message>
</context>
<context>
    <name>TemplateControl</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Template Manage</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to delete templates?</source>
        <translation>是否删除模板？</translation>
    </message>
</context>
<context>
    <name>CCustomTabPopup</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Futures</source>
        <translation>期货</translation>
    </message>
    <message>
        <source>Multi-Quote</source>
        <translation>多行情</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>期权</translation>
    </message>
    <message>
        <source>Risk Template</source>
        <translation>风控模板</translation>
    </message>
    <message>
        <source>Stock Template</source>
        <translation>股票模板</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>图表交易</translation>
    </message>
    <message>
        <source>Flash Trade</source>
        <translation>闪电交易</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
</context>
<context>
    <name>CAlgoTradeView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市价单</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升触发</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌触发</translation>
    </message>
    <message>
        <source>SLO</source>
        <translation>止损限价</translation>
    </message>
    <message>
        <source>SMO</source>
        <translation>止损市价</translation>
    </message>
    <message>
        <source>TSO</source>
        <translation>追踪止损</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>AO</translation>
    </message>
    <message>
        <source>OCO</source>
        <translation>二择一</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>L/S Sell</source>
        <translation>长/短卖</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盘前/盘后</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持仓:</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈价</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损价</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>NO T+1 permission!</source>
        <translation>没有T+1权限!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>长卖</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>卖空</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期错误!</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>数量必须是每手股数的整数倍!</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期为假期！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差必须大于0！</translation>
    </message>
    <message>
        <source>Toler price invalid!</source>
        <translation>容差价格无效!</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>触发价格无效!</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price must be higher than current price!</source>
        <translation>上涨触发，触发价必须高于当前价!</translation>
    </message>
    <message>
        <source>Fall triggered, trigger price must be lower than current price!</source>
        <translation>下跌触发，触发价必须低于当前价!</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>触发价必须低于现价！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>触发价必须高于现价！</translation>
    </message>
    <message>
        <source>Step price invalid!</source>
        <translation>步长价格无效!</translation>
    </message>
    <message>
        <source>Step price must be higher than 0!</source>
        <translation>步长价格必须大于0!</translation>
    </message>
    <message>
        <source>position is 0 or direction error!</source>
        <translation>持仓为0或方向错误!</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止损价格无效!</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈价格无效!</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈价必须高于开仓价!</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止损价必须低于开仓价!</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈价必须低于开仓价!</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止损价必须高于开仓价!</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price</source>
        <translation>止盈价必须低于当前价</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price</source>
        <translation>止损价必须高于当前价</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price</source>
        <translation>止盈价必须高于当前价</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price</source>
        <translation>止损价必须低于当前价</translation>
    </message>
    <message>
        <source>The current position is long and cannot be bought!</source>
        <translation>当前为多头持仓，不能买入！</translation>
    </message>
    <message>
        <source>The current position is short and cannot be sold!</source>
        <translation>当前为空头持仓，不能卖出！</translation>
    </message>
    <message>
        <source>No position, no trading!</source>
        <translation>没有持仓，不能交易！</translation>
    </message>
    <message>
        <source>No trade type!</source>
        <translation>没有交易类型!</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Open position</source>
        <translation>开仓</translation>
    </message>
    <message>
        <source>Close position</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Close today position</source>
        <translation>平今</translation>
    </message>
</context>
<context>
    <name>CTradeDiaolog</name>
    <message>
        <source>Algo</source>
        <translation>算法</translation>
    </message>
</context>
<context>
    <name>ControlDelegate</name>
    <message>
        <source>Change Order</source>
        <translation>改单</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Active Order</source>
        <translation>生效订单</translation>
    </message>
    <message>
        <source>Inactive Order</source>
        <translation>失效订单</translation>
    </message>
</context>
<context>
    <name>CModifyInputView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Modification is not supported!</source>
        <translation>不支持改单！</translation>
    </message>
    <message>
        <source>Failed to find this order(%1) info.</source>
        <translation>找不到该订单(%1)的信息。</translation>
    </message>
    <message>
        <source>This order(%1) doesn&apos;t be allowed to modify.</source>
        <translation>该订单(%1)不允许改单。</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期错误！</translation>
    </message>
    <message>
        <source>The number must be more than the filled quantity!</source>
        <translation>数量必须大于已成交数量！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand!</source>
        <translation>碎股订单数量必须小于每手股数！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>数量必须是每手股数的整数倍！</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>触发价无效！</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差价必须大于0！</translation>
    </message>
    <message>
        <source>Tolerance price invalid!</source>
        <translation>容差价无效！</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price should be higher than the current price!</source>
        <translation>升触发，触发价应高于现价！</translation>
    </message>
    <message>
        <source>Fall trigger, trigger price should be lower than current price!</source>
        <translation>跌触发，触发价应低于现价！</translation>
    </message>
    <message>
        <source>Step price invalid!</source>
        <translation>步长价无效！</translation>
    </message>
    <message>
        <source>Step price must be higher than 0!</source>
        <translation>步长价必须大于0！</translation>
    </message>
    <message>
        <source>Tracking stop loss selling, trigger price must be lower than current price!</source>
        <translation>追踪止损卖出，触发价必须低于现价！</translation>
    </message>
    <message>
        <source>Tracking stop loss buying, trigger price must be higher than current price!</source>
        <translation>追踪止损买入，触发价必须高于现价！</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止损价无效！</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈价无效！</translation>
    </message>
    <message>
        <source>Profit price must be lower than Loss price!</source>
        <translation>止盈价必须低于止损价！</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈价必须低于开仓价！</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止损价必须高于开仓价！</translation>
    </message>
    <message>
        <source>Profit price must be lower than current price!</source>
        <translation>止盈价必须低于现价！</translation>
    </message>
    <message>
        <source>Loss price must be higher than current price!</source>
        <translation>止损价必须高于现价！</translation>
    </message>
    <message>
        <source>Profit price must be higher than Loss price!</source>
        <translation>止盈价必须高于止损价！</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈价必须高于开仓价！</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止损价必须低于开仓价！</translation>
    </message>
    <message>
        <source>Profit price must be higher than current price!</source>
        <translation>止盈价必须高于现价！</translation>
    </message>
    <message>
        <source>Loss price must be lower than current price!</source>
        <translation>止损价必须低于现价！</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>The trigger price must be lower than the current price!</source>
        <translation>触发价必须低于现价！</translation>
    </message>
    <message>
        <source>The trigger price must be higher than the current price!</source>
        <translation>触发价必须高于现价！</translation>
    </message>
    <message>
        <source>The Profit price must be lower than the current price</source>
        <translation>止盈价必须低于现价</translation>
    </message>
    <message>
        <source>The Loss price must be higher than the current price</source>
        <translation>止损价必须高于现价</translation>
    </message>
    <message>
        <source>The Profit price must be higher than the current price</source>
        <translation>止盈价必须高于现价</translation>
    </message>
    <message>
        <source>The Loss price must be lower than the current price</source>
        <translation>止损价必须低于现价</translation>
    </message>
</context>
<context>
    <name>CMiniModifyOrderView</name>
    <message>
        <source>Change Order</source>
        <translation>改单</translation>
    </message>
</context>
<context>
    <name>CCancelInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Don&apos;t show it again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>Failed to find this order(%1) info.</source>
        <translation>找不到该订单(%1)的信息。</translation>
    </message>
    <message>
        <source>This order(%1) doesn&apos;t be allowed to cancel.</source>
        <translation>该订单(%1)不允许撤单。</translation>
    </message>
</context>
<context>
    <name>CMiniCancelView</name>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
</context>
<context>
    <name>COrderFormUpWidget</name>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>排队</translation>
    </message>
    <message>
        <source>Part fill</source>
        <translation>部分成交</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>全部成交</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>已撤单</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未生效</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source> Inative-algo</source>
        <translation> 未生效条件单</translation>
    </message>
    <message>
        <source>Pending Submit</source>
        <translation>待提交</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>All Cancel</source>
        <translation>全部撤单</translation>
    </message>
    <message>
        <source>All Effective</source>
        <translation>全部生效</translation>
    </message>
    <message>
        <source>All Expired</source>
        <translation>全部失效</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Cancel Selected</source>
        <translation>取消全选</translation>
    </message>
</context>
<context>
    <name>CGridorderview</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Filled Avg.Price</source>
        <translation>成交均价</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Runner</source>
        <translation>下单人</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>订单类型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>TransactionNo</source>
        <translation>成交号</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交时间</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>Cancel selected orders?</source>
        <translation>撤销所选订单？</translation>
    </message>
    <message>
        <source>Active selected orders?</source>
        <translation>生效所选订单？</translation>
    </message>
    <message>
        <source>Inactive selected orders?</source>
        <translation>失效所选订单？</translation>
    </message>
    <message>
        <source>Cancel all order?</source>
        <translation>确定撤销全部订单？</translation>
    </message>
</context>
<context>
    <name>Currentorderviewb</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>No cancel all order permission!</source>
        <translation>没有全部撤单的权限！</translation>
    </message>
    <message>
        <source>No active all order permission!</source>
        <translation>没有全部生效的权限！</translation>
    </message>
    <message>
        <source>No inactive all order permission!</source>
        <translation>没有全部失效的权限！</translation>
    </message>
</context>
<context>
    <name>COrderView</name>
    <message>
        <source>Day Orders</source>
        <translation>当日订单</translation>
    </message>
</context>
<context>
    <name>CTradeInputView2</name>
    <message>
        <source>ALO</source>
        <translation>竞价限价盘</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>竞价盘</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可买</translation>
    </message>
    <message>
        <source>ELO</source>
        <translation>增强限价盘</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>Fall triggered, trigger price must be lower than current price!</source>
        <translation>跌破触发，触发价必须低于现价!</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>L/S Sell</source>
        <translation>长/短卖</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>长卖</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Marketable</source>
        <translation>可卖</translation>
    </message>
    <message>
        <source>NO T+1 permission!</source>
        <translation>没有T+1权限!</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盘</translation>
    </message>
    <message>
        <source>Pre/Post</source>
        <translation>盘前/盘后</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Rise triggered, trigger price must be higher than current price!</source>
        <translation>升破触发，触发价必须高于现价!</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>沽空</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期错误!</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>数量必须是每手股数的整数倍!</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand</source>
        <translation>碎股数量必须少于每手股数</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Toler price invalid!</source>
        <translation>容差价无效!</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>TolerPrice must be greater than 0!</source>
        <translation>容差价必须大于0！</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>Trigger By Fall</source>
        <translation>跌触发</translation>
    </message>
    <message>
        <source>Trigger By Raise</source>
        <translation>升触发</translation>
    </message>
    <message>
        <source>Trigger price invalid!</source>
        <translation>触发价无效!</translation>
    </message>
    <message>
        <source>Trigger.P</source>
        <translation>触发价</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期为假期！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>miniTradingView</name>
    <message>
        <source>Trade</source>
        <translation>交易</translation>
    </message>
</context>
<context>
    <name>CMiniAlgoTradeView</name>
    <message>
        <source>Algo Order</source>
        <translation>算法单</translation>
    </message>
</context>
<context>
    <name>TradeBaseWidget</name>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was not sent.</source>
        <translation>账户%1：订单 %2 %3 %4 @ %5 已发送；%6 的订单未发送。</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was refused: %7 (code %8).</source>
        <translation>账户%1：订单 %2 %3 %4 @ %5 已发送；%6 的订单被拒绝：%7（错误码 %8）。</translation>
    </message>
    <message>
        <source>Account %1: the order %2 %3 %4 @ %5 (order number %6) was sent; the order for %7 was refused: %8 (code %9).</source>
        <translation>账户%1：订单 %2 %3 %4 @ %5（订单号 %6）已发送；%7 的订单被拒绝：%8（错误码 %9）。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>CQuoteStatusModel</name>
    <message>
        <source>Lift</source>
        <translation>高水</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>低水</translation>
    </message>
</context>
<context>
    <name>COptionQuoteModel</name>
    <message>
        <source>portfolio delta:</source>
        <translation>组合Delta：</translation>
    </message>
</context>
<context>
    <name>CLoginDataManager</name>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>The maximum number of  items has been exceeded! Please Delete one before add.</source>
        <translation>已超过最大数量！请先删除一项再添加。</translation>
    </message>
</context>
<context>
    <name>CCustomerCenterSession</name>
    <message>
        <source>Service response failed</source>
        <translation>服务响应失败</translation>
    </message>
    <message>
        <source>Failed to send request</source>
        <translation>发送请求失败</translation>
    </message>
</context>
<context>
    <name>CCustomerReceiveSession</name>
    <message>
        <source>Service response failed</source>
        <translation>服务响应失败</translation>
    </message>
</context>
<context>
    <name>CDuvParseMsg</name>
    <message>
        <source>Service response failed</source>
        <translation>服务响应失败</translation>
    </message>
</context>
<context>
    <name>CDuvSendSession</name>
    <message>
        <source>Failed to send request</source>
        <translation>发送请求失败</translation>
    </message>
</context>
<context>
    <name>TVCommunicate</name>
    <message>
        <source>buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>orderNo:%1, %2, quantity:%3, filled:%4, price:%5, date:%6</source>
        <translation>订单号：%1，%2，数量：%3，已成交：%4，价格：%5，日期：%6</translation>
    </message>
</context>
<context>
    <name>AccountViewA</name>
    <message>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保证金水平</translation>
    </message>
    <message>
        <source>Intial Trade Limit</source>
        <translation>日初交易限额</translation>
    </message>
    <message>
        <source>Trading Limit</source>
        <translation>交易限额</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用额度</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈亏</translation>
    </message>
    <message>
        <source>Cash Balance</source>
        <translation>现金结余</translation>
    </message>
    <message>
        <source>BOD Cash Balance</source>
        <translation>日初现金结余</translation>
    </message>
    <message>
        <source>Required Margin</source>
        <translation>所需保证金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>维持保证金</translation>
    </message>
    <message>
        <source>Margin Call</source>
        <translation>追加保证金</translation>
    </message>
    <message>
        <source>Net Asset value</source>
        <translation>资产净值</translation>
    </message>
    <message>
        <source>Withdrawable Balance</source>
        <translation>可取余额</translation>
    </message>
    <message>
        <source>Deposit Amt</source>
        <translation>存入金额</translation>
    </message>
    <message>
        <source>Withdraw Amt</source>
        <translation>取出金额</translation>
    </message>
    <message>
        <source>Hold Amt</source>
        <translation>冻结金额</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新时间</translation>
    </message>
</context>
<context>
    <name>MiniAccountView</name>
    <message>
        <source>AccountInfo</source>
        <translation>账户信息</translation>
    </message>
</context>
<context>
    <name>MiniPositionView</name>
    <message>
        <source>Position</source>
        <translation>持仓</translation>
    </message>
</context>
<context>
    <name>MiniOpenClosePositionView</name>
    <message>
        <source>Close Position</source>
        <translation>平仓</translation>
    </message>
</context>
<context>
    <name>OpenClosePositionView</name>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>TranNo</source>
        <translation>成交编号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Open Price</source>
        <translation>开仓价</translation>
    </message>
    <message>
        <source>Close Price</source>
        <translation>平仓价</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈亏</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <source>Closing time</source>
        <translation>平仓时间</translation>
    </message>
</context>
<context>
    <name>ChartsView</name>
    <message>
        <source> long </source>
        <translation> 多 </translation>
    </message>
    <message>
        <source> short </source>
        <translation> 空 </translation>
    </message>
    <message>
        <source> hand</source>
        <translation> 手</translation>
    </message>
    <message>
        <source>hand</source>
        <translation>手</translation>
    </message>
</context>
<context>
    <name>COneClickTradeInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持仓:</translation>
    </message>
    <message>
        <source>Unrealized P/L:</source>
        <translation>未实现盈亏：</translation>
    </message>
    <message>
        <source>KeepCenter</source>
        <translation>保持居中</translation>
    </message>
    <message>
        <source>DoubleClick</source>
        <translation>双击</translation>
    </message>
    <message>
        <source>No T+1 permission!</source>
        <translation>没有T+1权限！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>long</source>
        <translation>多头</translation>
    </message>
    <message>
        <source>short</source>
        <translation>空头</translation>
    </message>
    <message>
        <source>Do you want to cancel %1 direction orders?</source>
        <translation>是否撤销%1方向的订单？</translation>
    </message>
    <message>
        <source>Do you want to cancel all %1 direction orders?</source>
        <translation>是否撤销%1方向的全部订单？</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
</context>
<context>
    <name>miniOneCliceTradeView</name>
    <message>
        <source>One Click</source>
        <translation>一键交易</translation>
    </message>
    <message>
        <source>Only supports futures!</source>
        <translation>仅支持期货！</translation>
    </message>
</context>
<context>
    <name>miniFlashOrderView</name>
    <message>
        <source>Flash Order</source>
        <translation>闪电下单</translation>
    </message>
</context>
<context>
    <name>SingleTradeInputView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>未激活</translation>
    </message>
    <message>
        <source>LongSell/ShortSell</source>
        <translation>长沽/短沽</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可买</translation>
    </message>
    <message>
        <source>Marketable</source>
        <translation>可卖</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>AO</source>
        <translation>竞价盘</translation>
    </message>
    <message>
        <source>MO</source>
        <translation>市价单</translation>
    </message>
    <message>
        <source>ELO</source>
        <translation>增强限价盘</translation>
    </message>
    <message>
        <source>Odd Lot</source>
        <translation>碎股盘</translation>
    </message>
    <message>
        <source>ALO</source>
        <translation>竞价限价盘</translation>
    </message>
    <message>
        <source>No T+1 permission!</source>
        <translation>没有T+1权限!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>The number of broken stock order must be less than number of shares each hand</source>
        <translation>碎股数量必须少于每手股数</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>The number must be an integral multiple of the number of shares per hand!</source>
        <translation>数量必须是每手股数的整数倍!</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>Vaild date is holiday!</source>
        <translation>有效日期为假期！</translation>
    </message>
    <message>
        <source>Term of validity error!</source>
        <translation>有效期错误!</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Short Sell</source>
        <translation>卖空</translation>
    </message>
    <message>
        <source>Long Sell</source>
        <translation>长卖</translation>
    </message>
</context>
<context>
    <name>ComboTradeInputView</name>
    <message>
        <source>The account, a leg&apos;s symbol or a leg&apos;s quote changed while the question was open (%1 %2/%3; now %4 %5/%6).</source>
        <translation>询问期间账户、某一腿的代码或行情已改变（%1 %2/%3；现为 %4 %5/%6）。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
</context>
<context>
    <name>MiniComboTradingView</name>
    <message>
        <source>ComboTrade</source>
        <translation>组合交易</translation>
    </message>
</context>
<context>
    <name>CHisOrderWidget</name>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Symbol Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交价</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Update Time</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>Expiry Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>OrderType</source>
        <translation>订单类型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
</context>
<context>
    <name>CHisTransWidget</name>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Symbol Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交价</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Create Time</source>
        <translation>成交时间</translation>
    </message>
    <message>
        <source>TransNo</source>
        <translation>成交号</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
</context>
<context>
    <name>CHisOrdersFilterWidget</name>
    <message>
        <source>Begin Date</source>
        <translation>开始日期</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>You can only query data for %1 days at most</source>
        <translation>最多只能查询%1天的数据</translation>
    </message>
    <message>
        <source>Begin date cannot be later than end date</source>
        <translation>开始日期不能晚于结束日期</translation>
    </message>
</context>
<context>
    <name>CHisGridorderview</name>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交价</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Created Time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Updated Time</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>ExpiryDate</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Runner</source>
        <translation>下单人</translation>
    </message>
    <message>
        <source>Order Type</source>
        <translation>订单类型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>TransactionNo</source>
        <translation>成交号</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交时间</translation>
    </message>
    <message>
        <source>ClientID</source>
        <translation>客户号</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Export order</source>
        <translation>导出订单</translation>
    </message>
    <message>
        <source>The file is open, please close the file first!</source>
        <translation>文件已打开，请先关闭文件！</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
</context>
<context>
    <name>TransOrderWidget</name>
    <message>
        <source>TransactionNo</source>
        <translation>成交号</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>SymbolName</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Filled Qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Filled Price</source>
        <translation>成交价</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Completed Time</source>
        <translation>成交时间</translation>
    </message>
    <message>
        <source>OrderNo</source>
        <translation>订单号</translation>
    </message>
</context>
<context>
    <name>HistoryOrderView</name>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
</context>
<context>
    <name>CAccountDataView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <source>Net Asset value</source>
        <translation>资产净值</translation>
    </message>
    <message>
        <source>Trading Limit</source>
        <translation>交易限额</translation>
    </message>
    <message>
        <source>P/L</source>
        <translation>盈亏</translation>
    </message>
    <message>
        <source>Cash Balance</source>
        <translation>现金结余</translation>
    </message>
    <message>
        <source>BOD Cash Balance</source>
        <translation>日初现金结余</translation>
    </message>
    <message>
        <source>Required Margin</source>
        <translation>所需保证金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>维持保证金</translation>
    </message>
    <message>
        <source>Margin Call</source>
        <translation>追加保证金</translation>
    </message>
    <message>
        <source>Margin Level</source>
        <translation>保证金水平</translation>
    </message>
    <message>
        <source>Deposit Amt</source>
        <translation>存入金额</translation>
    </message>
    <message>
        <source>Withdraw Amt</source>
        <translation>取出金额</translation>
    </message>
    <message>
        <source>Hold Amt</source>
        <translation>冻结金额</translation>
    </message>
    <message>
        <source>Withdrawable Balance</source>
        <translation>可取余额</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用额度</translation>
    </message>
</context>
<context>
    <name>CPositionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>持仓</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>Transaction</source>
        <translation>成交</translation>
    </message>
    <message>
        <source>Multi-currency</source>
        <translation>多币种</translation>
    </message>
    <message>
        <source>History Orders</source>
        <translation>历史订单</translation>
    </message>
    <message>
        <source>History Trans</source>
        <translation>历史成交</translation>
    </message>
</context>
<context>
    <name>CMiniAccountTrade</name>
    <message>
        <source>Account Trade</source>
        <translation>账户交易</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>CContractinDiglog</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Underlying</source>
        <translation>标的</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>First Trading Day</source>
        <translation>首个交易日</translation>
    </message>
    <message>
        <source>LTD</source>
        <translation>最后交易日</translation>
    </message>
    <message>
        <source>First Delivery Day</source>
        <translation>首个交割日</translation>
    </message>
    <message>
        <source>Last Delivery Day</source>
        <translation>最后交割日</translation>
    </message>
    <message>
        <source>FND</source>
        <translation>首次通知日</translation>
    </message>
    <message>
        <source>Last Notice Day</source>
        <translation>最后通知日</translation>
    </message>
    <message>
        <source>ContractSize</source>
        <translation>合约规模</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>货币</translation>
    </message>
    <message>
        <source>I.Margin</source>
        <translation>初始保证金</translation>
    </message>
    <message>
        <source>M.Margin</source>
        <translation>维持保证金</translation>
    </message>
    <message>
        <source>Minmum Fluctuation</source>
        <translation>最小变动价位</translation>
    </message>
    <message>
        <source>To Expiry</source>
        <translation>距到期日</translation>
    </message>
    <message>
        <source>Trade Period</source>
        <translation>交易时段</translation>
    </message>
    <message>
        <source>Contract Info</source>
        <translation>合约信息</translation>
    </message>
</context>
<context>
    <name>CStatisticsView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Delayed at least 15 minutes</source>
        <translation>延时至少15分钟</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The selected group contains the default group. After deleting the selected content from the default group, it will be synchronized to other groups. Do you want to delete the selected ?</source>
        <translation>所选分组包含默认分组，从默认分组删除所选内容后将同步到其他分组。确定删除所选内容吗？</translation>
    </message>
    <message>
        <source>The selected content will be deleted from this group. Do you want to delete the selected?</source>
        <translation>所选内容将从该分组中删除。确定删除所选内容吗？</translation>
    </message>
</context>
<context>
    <name>CTickDetailedDialog</name>
    <message>
        <source>History Ticker</source>
        <translation>历史成交</translation>
    </message>
</context>
<context>
    <name>COrderDepthView</name>
    <message>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Bid Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Ask Price</source>
        <translation>卖价</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
</context>
<context>
    <name>COrderDepthMenu</name>
    <message>
        <source>Indicates the depth mode</source>
        <translation>逐笔深度模式</translation>
    </message>
    <message>
        <source>Basic display mode</source>
        <translation>基本显示模式</translation>
    </message>
    <message>
        <source>Distributed display mode</source>
        <translation>分布显示模式</translation>
    </message>
</context>
<context>
    <name>QuoteRequestView</name>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="73"/>
        <source>Bid Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="74"/>
        <source>Ask Price</source>
        <translation>卖价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="75"/>
        <source>Both Sides</source>
        <translation>双边</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="76"/>
        <source>Request</source>
        <translation>询价</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="119"/>
        <source>symbol cannot be empty</source>
        <translation>代码不能为空</translation>
    </message>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="124"/>
        <source>Inquiry quantity must be greater than 0</source>
        <translation>询价数量必须大于0</translation>
    </message>
</context>
<context>
    <name>MiniQuoteRequestView</name>
    <message>
        <location filename="../../src/infoviews/QuoteRequestView.cpp" line="155"/>
        <source>Quote Request</source>
        <translation>询价</translation>
    </message>
</context>
<context>
    <name>MiniQuotOptionView</name>
    <message>
        <location filename="../../src/infoviews/MiniQuotOptionView.cpp" line="38"/>
        <source>Option Quote</source>
        <translation>期权报价</translation>
    </message>
</context>
<context>
    <name>CMiniOptionalView</name>
    <message>
        <location filename="../../src/infoviews/MiniOptionalView.cpp" line="32"/>
        <source>WatchLists</source>
        <translation>自选</translation>
    </message>
</context>
<context>
    <name>TickChartView</name>
    <message>
        <source>Time=%1 Price=%2 Volume=%3</source>
        <translation>时间=%1 价格=%2 成交量=%3</translation>
    </message>
</context>
<context>
    <name>CandlestickChartWidget</name>
    <message>
        <source>Order %1 can no longer be changed.</source>
        <translation>订单 %1 已不能改单。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be cancelled.</source>
        <translation>订单 %1 已不能撤单。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be activated.</source>
        <translation>订单 %1 已不能生效。</translation>
    </message>
    <message>
        <source>Order %1 can no longer be deactivated.</source>
        <translation>订单 %1 已不能失效。</translation>
    </message>
    <message>
        <source> long </source>
        <translation> 多 </translation>
    </message>
    <message>
        <source> short </source>
        <translation> 空 </translation>
    </message>
    <message>
        <source> hand</source>
        <translation> 手</translation>
    </message>
    <message>
        <source>hand</source>
        <translation>手</translation>
    </message>
</context>
<context>
    <name>CEntryOrderWdgt</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Bid1</source>
        <translation>买一</translation>
    </message>
    <message>
        <source>Ask1</source>
        <translation>卖一</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>止损</translation>
    </message>
    <message>
        <source>Toler</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>止盈</translation>
    </message>
    <message>
        <source>Follow Bid 1</source>
        <translation>跟买一价</translation>
    </message>
    <message>
        <source>Follow Ask 1</source>
        <translation>跟卖一价</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Price invalid!</source>
        <translation>价格无效！</translation>
    </message>
    <message>
        <source>Loss price invalid!</source>
        <translation>止损价格无效!</translation>
    </message>
    <message>
        <source>Profit price invalid!</source>
        <translation>止盈价格无效!</translation>
    </message>
    <message>
        <source>Tolerance price invalid!</source>
        <translation>容差价无效！</translation>
    </message>
    <message>
        <source>Profit price must be higher than open price!</source>
        <translation>止盈价必须高于开仓价!</translation>
    </message>
    <message>
        <source>Loss price must be lower than open price!</source>
        <translation>止损价必须低于开仓价!</translation>
    </message>
    <message>
        <source>Profit price must be lower than open price!</source>
        <translation>止盈价必须低于开仓价!</translation>
    </message>
    <message>
        <source>Loss price must be higher than open price!</source>
        <translation>止损价必须高于开仓价!</translation>
    </message>
</context>
<context>
    <name>CDrawTradingTradeWdgt</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持仓:</translation>
    </message>
    <message>
        <source>T+1</source>
        <translation>T+1</translation>
    </message>
    <message>
        <source>P/L:</source>
        <translation>盈亏:</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Colse All</source>
        <translation>全部平仓</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>BBO</source>
        <translation>BBO</translation>
    </message>
    <message>
        <source>Bid1:</source>
        <translation>买一:</translation>
    </message>
    <message>
        <source> / Ask1:</source>
        <translation> / 卖一:</translation>
    </message>
    <message>
        <source>Unsupported symbol</source>
        <translation>不支持的代码</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>The quantity is empty!</source>
        <translation>数量为空！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CBuyButton</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CBuySellWidget</name>
    <message>
        <source>%1 emptied while the question was open.</source>
        <translation>询问期间%1已无挂单。</translation>
    </message>
    <message>
        <source>Sell 1</source>
        <translation>卖一</translation>
    </message>
    <message>
        <source>Buy 1</source>
        <translation>买一</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Market Sell 1 No pending orders</source>
        <translation>市场卖一无挂单</translation>
    </message>
    <message>
        <source>Market Buy 1 No pending orders</source>
        <translation>市场买一无挂单</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Trade server is not  connected</source>
        <translation>交易服务器未连接</translation>
    </message>
    <message>
        <source>Lock status, can not add order</source>
        <translation>锁定状态，不能下单</translation>
    </message>
    <message>
        <source>The securities code is empty!</source>
        <translation>证券代码为空!</translation>
    </message>
    <message>
        <source>Failed to obtain market information, unable to trade!</source>
        <translation>获取行情信息失败，无法交易!</translation>
    </message>
    <message>
        <source>Failed to obtain user information</source>
        <translation>获取用户信息失败</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>LO</source>
        <translation>限价单</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>CUpQuoteMainPage</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Chart Trade</source>
        <translation>图表交易</translation>
    </message>
    <message>
        <source>Chart Trade:Long</source>
        <translation>图表交易:买入</translation>
    </message>
    <message>
        <source>Chart Trade:Short</source>
        <translation>图表交易:卖出</translation>
    </message>
</context>
<context>
    <name>CMiniChartTradeView</name>
    <message>
        <source>Chart Trade</source>
        <translation>图表交易</translation>
    </message>
</context>
</TS>
