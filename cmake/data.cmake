# The guide, the sample configuration and two sample stock files, hledger's rules for the register's CSV and its two
# Positive Pay layouts (man veldran-log). The sample lives in share/veldran, where a setup
# step may rely on it: the documentation folder may be left out of an installation (a
# packager's path-exclude), so nothing may need what is in it. The doc folder keeps a link
# to it beside the guide, which tells how to adapt it.
install(FILES sample/VELDRAN.CFG share/veldran/checks.csv.rules DESTINATION share/veldran)
install(FILES sample/3-per-page.STK sample/voucher-top.STK DESTINATION share/veldran/stock)
install(FILES share/veldran/positive-pay/delimited.layout share/veldran/positive-pay/fixed100.layout
        DESTINATION share/veldran/positive-pay)
set(sample_link ${CMAKE_BINARY_DIR}/data/VELDRAN.CFG)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/data)
file(CREATE_LINK ../../veldran/VELDRAN.CFG ${sample_link} SYMBOLIC)
install(FILES README.VLN ${sample_link} DESTINATION share/doc/veldran)
